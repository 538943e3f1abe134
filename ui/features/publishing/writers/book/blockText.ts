import type { BookBlock, BookRun } from "./BookBlock";

const runText = (run: BookRun) => (run.kind === "lineEnd" ? " " : run.text);

const NOT_BLANK = /\S/;

/** Whether runs hold any words: a text or a mention that is not only white space. */
export function holdsWords(runs: readonly BookRun[]): boolean {
  return runs.some((run) => run.kind !== "lineEnd" && NOT_BLANK.test(run.text));
}

/** The text of runs as a reader sees it on one line: a hard break as a space, no space at either end. */
export function runsText(runs: readonly BookRun[]): string {
  return runs.map(runText).join("").trim();
}

function appendTexts(blocks: readonly BookBlock[], texts: string[]): void {
  for (const block of blocks) {
    if (block.kind === "paragraph" || block.kind === "heading") texts.push(runsText(block.runs));
    else if (block.kind === "list") for (const item of block.items) appendTexts(item, texts);
    else if (block.kind === "quote") appendTexts(block.blocks, texts);
  }
}

/** The text of blocks on one line: the text of each that has words, parted by one space. */
export function blocksText(blocks: readonly BookBlock[]): string {
  const texts: string[] = [];
  appendTexts(blocks, texts);
  return texts.filter((text) => text !== "").join(" ");
}

/** Whether any of the blocks holds words (`holdsWords`). */
export function blocksHoldWords(blocks: readonly BookBlock[]): boolean {
  return blocks.some((block) => {
    if (block.kind === "paragraph" || block.kind === "heading") return holdsWords(block.runs);
    if (block.kind === "list") return block.items.some(blocksHoldWords);
    return block.kind === "quote" && blocksHoldWords(block.blocks);
  });
}
