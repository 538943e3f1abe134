import { decodeByteArrayJson, encodeJsonWithByteArrays } from "./byteArrayCodec";
import { wellFormed } from "./wellFormed";
import { joinedBytes } from "./joinedBytes";

/**
 * The one piece of the front end that knows how calls reach the host: a POST to the ipc scheme
 * per call, JSON arguments in the body (raw bytes for file writes, with the target path in a
 * header; a long body in parts), and an answer that is JSON, text or raw bytes (asked for with an Accept header where the
 * host would otherwise answer bytes as JSON), or a rejection carrying the host's error text. A `Uint8Array` inside the arguments crosses as a JSON array of its byte values.
 */

const HOST_ORIGIN = "ipc://localhost/";
const PATH_HEADER = "Fabulanos-Path";
const OCTET_STREAM = "application/octet-stream";
const PART_HEADER = "Fabulanos-Part";
const KEEP_HEADER = "Fabulanos-Keep-As";
const SEEN_HEADER = "Fabulanos-Seen-As";
// A longer body crosses in parts of this length: the web view copies a request's body whole on its main thread,
// and the host does on its own, so a body of tens of megabytes sent in one request holds the window.
export const BODY_PART_BYTES = 1 << 20;

/**
 * Request and answer types of every host call, by name. Each service module adds its own
 * operations to this interface.
 */
// biome-ignore lint/suspicious/noEmptyInterface: filled by declaration merging from each service module
export interface HostOperations {}

type Arguments<Name extends keyof HostOperations> = HostOperations[Name] extends { args: infer A } ? A : never;
type Answer<Name extends keyof HostOperations> = HostOperations[Name] extends { answer: infer R } ? R : never;

async function rejectionOf(response: Response): Promise<never> {
  // The host's error text is the rejection's value, unchanged.
  const contentType = response.headers.get("Content-Type") ?? "";
  return Promise.reject(contentType.startsWith("application/json") ? await response.json() : await response.text());
}

const isOctetStream = (response: Response) => (response.headers.get("Content-Type") ?? "").startsWith(OCTET_STREAM);

async function answerOf(response: Response): Promise<unknown> {
  if (!response.ok) return rejectionOf(response);
  if (isOctetStream(response)) return new Uint8Array(await response.arrayBuffer());
  if ((response.headers.get("Content-Type") ?? "").startsWith("text/plain")) return response.text();
  return response.json();
}

function post(name: string, args: unknown, headers: Record<string, string> = {}): Promise<Response> {
  return postEncoded(name, encodeJsonWithByteArrays(args), headers);
}

function postEncoded(name: string, body: Uint8Array<ArrayBuffer>, headers: Record<string, string> = {}): Promise<Response> {
  return postBody(name, body, { "Content-Type": "application/json", ...headers });
}

/**
 * Posts one call's body: a text, bytes, or bytes in parts to be joined in order. A body longer than
 * BODY_PART_BYTES crosses in pieces of that length, one request after another (the host answers each but the
 * last at once, and the last with the call's answer). Resolves to the last answer, or to a piece's refusal.
 */
async function postBody(
  name: string,
  body: Uint8Array<ArrayBuffer> | string | readonly Uint8Array<ArrayBuffer>[],
  headers: Record<string, string>,
): Promise<Response> {
  const post = (piece: Uint8Array<ArrayBuffer> | string, pieceHeaders = headers) =>
    fetch(HOST_ORIGIN + name, { method: "POST", headers: pieceHeaders, body: piece });
  if (typeof body === "string") return post(body);
  const parts = Array.isArray(body) ? body : [body as Uint8Array<ArrayBuffer>];
  const length = parts.reduce((sum, part) => sum + part.length, 0);
  if (length <= BODY_PART_BYTES) return post(parts.length === 1 ? parts[0] : joinedBytes(parts));
  const upload = crypto.randomUUID();
  const count = Math.ceil(length / BODY_PART_BYTES);
  let index = 0;
  for (const piece of piecesOf(parts)) {
    const response = await post(piece, { ...headers, [PART_HEADER]: `${upload} ${index} ${count} ${length}` });
    if (++index === count || !response.ok) return response;
  }
  throw new Error("a body's pieces ended before their count");
}

// The parts' bytes in pieces of BODY_PART_BYTES, the last one shorter; a part's slice that fills a piece alone
// is sent as it is, without a copy.
function* piecesOf(parts: readonly Uint8Array<ArrayBuffer>[]): Generator<Uint8Array<ArrayBuffer>> {
  let group: Uint8Array<ArrayBuffer>[] = [];
  let length = 0;
  for (const part of parts) {
    for (let from = 0; from < part.length; ) {
      const taken = Math.min(part.length - from, BODY_PART_BYTES - length);
      group.push(part.subarray(from, from + taken));
      length += taken;
      from += taken;
      if (length < BODY_PART_BYTES) continue;
      yield group.length === 1 ? group[0] : joinedBytes(group);
      group = [];
      length = 0;
    }
  }
  if (length > 0) yield group.length === 1 ? group[0] : joinedBytes(group);
}

/**
 * Calls one host operation with its argument object. Rejects with the host's error text (a
 * string) when the host refuses or the operation fails.
 */
export async function callHost<Name extends keyof HostOperations>(name: Name, args: Arguments<Name>): Promise<Answer<Name>> {
  return (await answerOf(await post(name, args))) as Answer<Name>;
}

/**
 * `callHost` for the read of a document: with `keepAs`, the host keeps what it read under that id (letters, digits
 * and dashes).
 */
export async function callHostKeepingAs<Name extends keyof HostOperations>(
  name: Name,
  args: Arguments<Name>,
  keepAs?: string,
): Promise<Answer<Name>> {
  return (await answerOf(await post(name, args, keepAs === undefined ? {} : { [KEEP_HEADER]: keepAs }))) as Answer<Name>;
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

/**
 * Sends raw bytes (a text as its UTF-8 bytes, or bytes in parts to be joined in order) to a host operation that
 * writes them to `path`; with `keepAs`, the host keeps what it wrote under that id (letters, digits and dashes);
 * `seenAs` names the read or write of the file, by its `keepAs`, that the write goes on from.
 */
export async function sendBytesToHost(
  name: keyof HostOperations,
  path: string,
  bytes: Uint8Array | string | readonly Uint8Array<ArrayBuffer>[],
  keepAs?: string,
  seenAs?: string,
): Promise<void> {
  // A view on a SharedArrayBuffer cannot be sent; the page never makes one.
  const body = bytes as Uint8Array<ArrayBuffer> | string | readonly Uint8Array<ArrayBuffer>[];
  const headers: Record<string, string> = { "Content-Type": OCTET_STREAM, [PATH_HEADER]: encodeURIComponent(wellFormed(path)) };
  if (keepAs !== undefined) headers[KEEP_HEADER] = keepAs;
  if (seenAs !== undefined) headers[SEEN_HEADER] = seenAs;
  await answerOf(await postBody(name, body, headers));
}
