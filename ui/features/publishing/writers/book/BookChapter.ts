import type { Chapter } from "../../../universe/model";
import type { BookBlock } from "./BookBlock";
import { bookBlocks, type MentionedEntities } from "./bookBlocks";
import { runsText } from "./blockText";

/** The paragraph that opens a chapter: its first top-level paragraph with words. */
export interface ChapterOpening {
  /** Its place among the chapter's blocks. */
  index: number;
  /** Whether it can take a drop cap. */
  takesDropCap: boolean;
}

/** A chapter as the book prints it. */
export interface BookChapter {
  chapter: Chapter;
  /** The title, or the untitled text when it is empty or only white space. */
  title: string;
  blocks: readonly BookBlock[];
  /** None when no top-level paragraph has words. */
  opening?: ChapterOpening;
}

// A drop cap is a letter: a dash or a quotation mark set three lines high reads as a stray mark, and a
// first digit set apart from the others breaks the number ("1" beside "999 was the year").
const TAKES_DROP_CAP = /^\p{L}/u;

function chapterOpening(blocks: readonly BookBlock[]): ChapterOpening | undefined {
  for (const [index, block] of blocks.entries()) {
    const text = block.kind === "paragraph" ? runsText(block.runs) : "";
    if (text !== "") return { index, takesDropCap: TAKES_DROP_CAP.test(text) };
  }
  return undefined;
}

export function bookChapter(chapter: Chapter, title: string, entities: MentionedEntities): BookChapter {
  const blocks = bookBlocks(chapter.content, entities);
  return { chapter, title, blocks, opening: chapterOpening(blocks) };
}
