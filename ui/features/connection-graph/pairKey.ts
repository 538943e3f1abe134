/**
 * The key of an unordered pair of ids: the smaller id, a NUL, the larger one. Maps keyed by it keep the two
 * ids beside the key, since ids of a hand-edited document may themselves hold a NUL.
 */
export function pairKey(firstId: string, secondId: string): string {
  return firstId < secondId ? `${firstId}\u0000${secondId}` : `${secondId}\u0000${firstId}`;
}
