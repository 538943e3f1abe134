/**
 * The bytes of a data URL's Base64 payload (everything after its first comma); none for a text without a
 * comma, a payload that is not Base64, or no bytes at all.
 */
export function dataUrlBytes(dataUrl: string): Uint8Array | undefined {
  const comma = dataUrl.indexOf(",");
  if (comma < 0) return undefined;
  let binary: string;
  try {
    binary = atob(dataUrl.slice(comma + 1));
  } catch {
    return undefined;
  }
  return binary === "" ? undefined : Uint8Array.from(binary, (character) => character.charCodeAt(0));
}
