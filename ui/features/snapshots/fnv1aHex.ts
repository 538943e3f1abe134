const FNV_OFFSET_BASIS = 0x811c9dc5;
const FNV_PRIME = 0x01000193;

/**
 * 32-bit FNV-1a of a text over its UTF-16 code units (whole units, not bytes), as lower-case hexadecimal
 * without leading zeros. Stored snapshot hashes follow this rule, so it must not change.
 */
export function fnv1aHex(text: string): string {
  let hash = FNV_OFFSET_BASIS;
  for (let index = 0; index < text.length; index++) {
    hash ^= text.charCodeAt(index);
    hash = Math.imul(hash, FNV_PRIME);
  }
  return (hash >>> 0).toString(16);
}
