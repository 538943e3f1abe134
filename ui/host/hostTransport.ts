/**
 * The one piece of the front end that knows how calls reach the host: a POST to the ipc scheme
 * per call, JSON arguments in the body (raw bytes for file writes, with the target path in a
 * header), and an answer that is JSON, text or raw bytes, or a rejection carrying the host's
 * error text.
 */

const HOST_ORIGIN = "ipc://localhost/";
const PATH_HEADER = "Fabulanos-Path";

/**
 * Request and answer types of every host call, by name. Each service module adds its own
 * operations to this interface.
 */
export interface HostOperations {}

type Arguments<Name extends keyof HostOperations> = HostOperations[Name] extends { args: infer A } ? A : never;
type Answer<Name extends keyof HostOperations> = HostOperations[Name] extends { answer: infer R } ? R : never;

async function answerOf(response: Response): Promise<unknown> {
  const contentType = response.headers.get("Content-Type") ?? "";
  if (!response.ok) {
    // The host's error text is the rejection's value, unchanged.
    return Promise.reject(contentType.startsWith("application/json") ? await response.json() : await response.text());
  }
  if (contentType.startsWith("application/octet-stream")) return new Uint8Array(await response.arrayBuffer());
  if (contentType.startsWith("text/plain")) return response.text();
  return response.json();
}

/**
 * Calls one host operation with its argument object. Rejects with the host's error text (a
 * string) when the host refuses or the operation fails.
 */
export async function callHost<Name extends keyof HostOperations>(
  name: Name,
  args: Arguments<Name>,
): Promise<Answer<Name>> {
  const response = await fetch(HOST_ORIGIN + name, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify(args),
  });
  return (await answerOf(response)) as Answer<Name>;
}

/** Sends raw bytes to a host operation that writes them to `path`. */
export async function sendBytesToHost(name: keyof HostOperations, path: string, bytes: Uint8Array): Promise<void> {
  const response = await fetch(HOST_ORIGIN + name, {
    method: "POST",
    headers: { "Content-Type": "application/octet-stream", [PATH_HEADER]: encodeURIComponent(path) },
    // A view on a SharedArrayBuffer cannot be sent; the page never makes one.
    body: bytes as Uint8Array<ArrayBuffer>,
  });
  await answerOf(response);
}
