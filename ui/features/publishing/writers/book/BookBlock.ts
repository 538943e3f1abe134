// The book every format prints, as blocks of runs: built once per export from the chapters' and entries' rich
// text (`bookBlocks`), with every text rule already applied, so that the writers only serialize it.
import type { Entity } from "../../../universe/model";

/** The marks a book prints, in the order they were set on their text. */
export type BookMark = "bold" | "italic" | "strike" | "code";

/** A piece of text with its marks; it holds no line feed (a line end is a run of its own). */
export interface TextRun {
  kind: "text";
  text: string;
  marks: readonly BookMark[];
}

/** A hard break: the line ends there, and two in a row leave an empty line. */
export interface LineEndRun {
  kind: "lineEnd";
}

/** A mention as readers see it: its label, else the entity's name, else the removed-entity text. */
export interface MentionRun {
  kind: "mention";
  text: string;
  /** The entity it names, when that still exists. */
  entity?: Entity;
}

export type BookRun = TextRun | LineEndRun | MentionRun;

export interface BookParagraph {
  kind: "paragraph";
  runs: readonly BookRun[];
}

export interface BookHeading {
  kind: "heading";
  /** 1 for a heading inside a chapter, 2 for one beneath it. */
  level: 1 | 2;
  runs: readonly BookRun[];
}

export interface BookList {
  kind: "list";
  ordered: boolean;
  /** The number of the first item; every list numbers its items from its own start. */
  start: number;
  /** Each item's blocks, nested lists among them; an item may hold none. */
  items: readonly (readonly BookBlock[])[];
}

export interface BookQuote {
  kind: "quote";
  blocks: readonly BookBlock[];
}

export interface BookSceneBreak {
  kind: "sceneBreak";
}

export type BookBlock = BookParagraph | BookHeading | BookList | BookQuote | BookSceneBreak;
