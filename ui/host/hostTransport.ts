import { decodeByteArrayJson, encodeJsonWithByteArrays } from "./byteArrayCodec";

/**
 * The one piece of the front end that knows how calls reach the host: a POST to the ipc scheme
 * per call, JSON arguments in the body (raw bytes for file writes, with the target path in a
 * header), and an answer that is JSON, text or raw bytes (asked for with an Accept header where the
 * host would otherwise answer bytes as JSON), or a rejection carrying the host's error text. A `Uint8Array` inside the arguments crosses as a JSON array of its byte values.
 */

const HOST_ORIGIN = "ipc://localhost/";
const PATH_HEADER = "Fabulanos-Path";
const OCTET_STREAM = "application/octet-stream";
const ACCEPT_ENCODING_HEADER = "Fabulanos-Accept-Encoding";
const ENCODING_HEADER = "Fabulanos-Encoding";

/**
 * Request and answer types of every host call, by name. Each service module adds its own
 * operations to this interface.
 */
export interface HostOperations {}

type Arguments<Name extends keyof HostOperations> = HostOperations[Name] extends { args: infer A } ? A : never;
type Answer<Name extends keyof HostOperations> = HostOperations[Name] extends { answer: infer R } ? R : never;

async function rejectionOf(response: Response): Promise<never> {
  // The host's error text is the rejection's value, unchanged.
  const contentType = response.headers.get("Content-Type") ?? "";
  return Promise.reject(contentType.startsWith("application/json") ? await response.json() : await response.text());
}

const isOctetStream = (response: Response) => (response.headers.get("Content-Type") ?? "").startsWith(OCTET_STREAM);

// The host deflates a long text or bytes answer when asked to: it crosses in a fraction of its size.
function inflated(response: Response): Response {
  if (response.headers.get(ENCODING_HEADER) !== "deflate" || response.body === null) return response;
  return new Response(response.body.pipeThrough(new DecompressionStream("deflate")), { headers: response.headers });
}

async function answerOf(sent: Response): Promise<unknown> {
  if (!sent.ok) return rejectionOf(sent);
  const response = inflated(sent);
  if (isOctetStream(response)) return new Uint8Array(await response.arrayBuffer());
  if ((response.headers.get("Content-Type") ?? "").startsWith("text/plain")) return response.text();
  return response.json();
}

function post(name: string, args: unknown, headers: Record<string, string> = {}): Promise<Response> {
  return postEncoded(name, encodeJsonWithByteArrays(args), headers);
}

function postEncoded(name: string, body: Uint8Array<ArrayBuffer>, headers: Record<string, string> = {}): Promise<Response> {
  return fetch(HOST_ORIGIN + name, {
    method: "POST",
    headers: { "Content-Type": "application/json", ...headers },
    body,
  });
}

/**
 * Calls one host operation with its argument object. Rejects with the host's error text (a
 * string) when the host refuses or the operation fails.
 */
export async function callHost<Name extends keyof HostOperations>(
  name: Name,
  args: Arguments<Name>,
): Promise<Answer<Name>> {
  return (await answerOf(await post(name, args))) as Answer<Name>;
}

/**
 * Calls a host operation whose answer may be long text or bytes (a document), asking for it deflated where the
 * web view can inflate it. Resolves and rejects like `callHost`.
 */
export async function callHostForLongAnswer<Name extends keyof HostOperations>(
  name: Name,
  args: Arguments<Name>,
): Promise<Answer<Name>> {
  const headers: Record<string, string> = typeof DecompressionStream === "undefined" ? {} : { [ACCEPT_ENCODING_HEADER]: "deflate" };
  return (await answerOf(await post(name, args, headers))) as Answer<Name>;
}

/**
 * Calls a host operation whose answer is bytes, and resolves to those bytes. The host is asked for them raw;
 * one that answers them as a JSON array of byte values is read too. Rejects like `callHost`, and with a
 * SyntaxError when a JSON answer is not such an array.
 */
export async function callHostForByteArray<Name extends keyof HostOperations>(
  name: Name,
  args: Arguments<Name>,
): Promise<Uint8Array<ArrayBuffer>> {
  return callHostForByteArrayWithEncodedArguments(name, encodeJsonWithByteArrays(args));
}

/**
 * `callHostForByteArray` with the argument object already encoded by `encodeJsonWithByteArrays`, as a worker
 * can do it beside the page: the encoded bytes are sent as they are.
 */
export async function callHostForByteArrayWithEncodedArguments(
  name: keyof HostOperations,
  encodedArguments: Uint8Array<ArrayBuffer>,
): Promise<Uint8Array<ArrayBuffer>> {
  const response = await postEncoded(name, encodedArguments, { Accept: OCTET_STREAM });
  if (!response.ok) return rejectionOf(response);
  const bytes = new Uint8Array(await response.arrayBuffer());
  return isOctetStream(response) ? bytes : decodeByteArrayJson(bytes);
}

/** Sends raw bytes (a text as its UTF-8 bytes) to a host operation that writes them to `path`. */
export async function sendBytesToHost(name: keyof HostOperations, path: string, bytes: Uint8Array | string): Promise<void> {
  const response = await fetch(HOST_ORIGIN + name, {
    method: "POST",
    headers: { "Content-Type": OCTET_STREAM, [PATH_HEADER]: encodeURIComponent(path) },
    // A view on a SharedArrayBuffer cannot be sent; the page never makes one.
    body: bytes as Uint8Array<ArrayBuffer> | string,
  });
  await answerOf(response);
}
