/** A row index moved by one, wrapping around; with no rows it stays 0. */
export function steppedIndex(index: number, step: 1 | -1, rowCount: number): number {
  return rowCount === 0 ? 0 : (index + step + rowCount) % rowCount;
}
