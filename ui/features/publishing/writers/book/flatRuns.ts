import type { BookBlock, BookRun } from "./BookBlock";

// Blocks set on one line (a quotation or a list inside a list item) are parted by a space, so their words do
// not run together.
const BLOCK_GAP: BookRun = { kind: "text", text: " ", marks: [] };

function appendRuns(block: BookBlock, runs: BookRun[]): void {
  if (block.kind === "paragraph" || block.kind === "heading") {
    runs.push(...block.runs);
    return;
  }
  const inner = block.kind === "list" ? block.items.flat() : block.kind === "quote" ? block.blocks : [];
  for (const child of inner) {
    const childRuns: BookRun[] = [];
    appendRuns(child, childRuns);
    if (runs.length > 0 && childRuns.length > 0) runs.push(BLOCK_GAP);
    runs.push(...childRuns);
  }
}

/** The runs of a block set as one paragraph, for a format that sets it so. */
export function flatRuns(block: BookBlock): readonly BookRun[] {
  if (block.kind === "paragraph" || block.kind === "heading") return block.runs;
  const runs: BookRun[] = [];
  appendRuns(block, runs);
  return runs;
}
