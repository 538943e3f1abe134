/** The key of an unordered pair of ids: the smaller id, a NUL, the larger one. */
export function pairKey(firstId: string, secondId: string): string {
  return firstId < secondId ? `${firstId}\u0000${secondId}` : `${secondId}\u0000${firstId}`;
}
