// The one walk over a rich text (TipTap JSON) that a book makes: its nodes become blocks and runs, and the
// book's text rules for rich text run here, once, for every format alike:
// - every text follows `cleanText`; a line end inside a text (another program's file, a cleaned NEL or
//   U+2028) becomes a hard break, as the editor writes one;
// - a paragraph's closing hard breaks and blank texts are dropped: they end no line;
// - a text right after a mention loses its white space before closing punctuation ("Ana , disse");
// - a mention is resolved to the text readers see.
// A node of a type the book does not set gives its blocks as they are; text outside a paragraph or a heading
// (a code block) is not part of the book.
import { ENTITY_MENTION, type RichTextNode } from "../../../rich-text/RichTextDocument";
import { textAfterMention } from "../../../rich-text/textAfterMention";
import type { Entity } from "../../../universe/model";
import { cleanText } from "../shared/cleanText";
import type { BookBlock, BookList, BookMark, BookRun, TextRun } from "./BookBlock";

/** What a mention is resolved by: the book's entities and the text of one that no longer exists. */
export interface MentionedEntities {
  entitiesById: ReadonlyMap<string, Entity>;
  removedEntity: string;
}

const LINE_END: BookRun = { kind: "lineEnd" };
const SCENE_BREAK: BookBlock = { kind: "sceneBreak" };
const NO_MARKS: readonly BookMark[] = [];
const BOOK_MARKS: ReadonlySet<string> = new Set<BookMark>(["bold", "italic", "strike", "code"]);

function marksOf(node: RichTextNode): readonly BookMark[] {
  // Most texts carry no mark.
  if (node.marks === undefined || node.marks.length === 0) return NO_MARKS;
  const marks = node.marks.map((mark) => mark.type).filter((type) => BOOK_MARKS.has(type));
  return marks.length === 0 ? NO_MARKS : (marks as BookMark[]);
}

const textRun = (text: string, marks: readonly BookMark[]): TextRun => ({ kind: "text", text, marks });

function appendText(node: RichTextNode, followsMention: boolean, runs: BookRun[]): void {
  const text = cleanText(node.text ?? "");
  const marks = marksOf(node);
  if (!text.includes("\n")) {
    runs.push(textRun(followsMention ? textAfterMention(text) : text, marks));
    return;
  }
  text.split("\n").forEach((line, index) => {
    if (index > 0) runs.push(LINE_END);
    const piece = index === 0 && followsMention ? textAfterMention(line) : line;
    if (piece !== "") runs.push(textRun(piece, marks));
  });
}

function mentionRun(node: RichTextNode, entities: MentionedEntities): BookRun {
  const { entityId, label } = node.attrs ?? {};
  const entity = typeof entityId === "string" ? entities.entitiesById.get(entityId) : undefined;
  const labelText = typeof label === "string" ? cleanText(label) : "";
  return { kind: "mention", text: labelText !== "" ? labelText : (entity?.name ?? entities.removedEntity), entity };
}

function appendRuns(children: readonly RichTextNode[], runs: BookRun[], entities: MentionedEntities): void {
  let previous: RichTextNode | undefined;
  for (const child of children) {
    const followsMention = previous?.type === ENTITY_MENTION;
    previous = child;
    if (child.type === "text") appendText(child, followsMention, runs);
    else if (child.type === "hardBreak") runs.push(LINE_END);
    else if (child.type === ENTITY_MENTION) runs.push(mentionRun(child, entities));
    else appendRuns(child.content ?? [], runs, entities);
  }
}

function inlineRuns(node: RichTextNode, entities: MentionedEntities): BookRun[] {
  const runs: BookRun[] = [];
  appendRuns(node.content ?? [], runs, entities);
  return runs;
}

const NOT_BLANK = /\S/;
const endsNoLine = (run: BookRun) => run.kind === "lineEnd" || (run.kind === "text" && !NOT_BLANK.test(run.text));

// What follows a paragraph's last words breaks no line: a closing break would show as an empty line in some
// formats and as nothing, or a stray backslash, in others.
function paragraphRuns(node: RichTextNode, entities: MentionedEntities): BookRun[] {
  const runs = inlineRuns(node, entities);
  let end = runs.length;
  while (end > 0 && endsNoLine(runs[end - 1])) end -= 1;
  return end === runs.length ? runs : runs.slice(0, end);
}

/** The number an ordered list starts from: its `start` attribute when that is a whole number, else 1. */
function listStart(list: RichTextNode): number {
  const start = list.attrs?.start;
  return typeof start === "number" && Number.isInteger(start) && start >= 0 ? start : 1;
}

function listBlock(node: RichTextNode, entities: MentionedEntities): BookList {
  const items = (node.content ?? []).map((item) => blocksOf(item.type === "listItem" ? (item.content ?? []) : [item], entities));
  return { kind: "list", ordered: node.type === "orderedList", start: listStart(node), items };
}

function appendBlocks(nodes: readonly RichTextNode[], blocks: BookBlock[], entities: MentionedEntities): void {
  for (const node of nodes) {
    switch (node.type) {
      case "paragraph":
        blocks.push({ kind: "paragraph", runs: paragraphRuns(node, entities) });
        break;
      case "heading":
        blocks.push({ kind: "heading", level: node.attrs?.level === 2 ? 2 : 1, runs: inlineRuns(node, entities) });
        break;
      case "bulletList":
      case "orderedList":
        blocks.push(listBlock(node, entities));
        break;
      case "blockquote":
        blocks.push({ kind: "quote", blocks: blocksOf(node.content ?? [], entities) });
        break;
      case "horizontalRule":
        blocks.push(SCENE_BREAK);
        break;
      case "text":
      case "hardBreak":
      case ENTITY_MENTION:
        break;
      default:
        appendBlocks(node.content ?? [], blocks, entities);
    }
  }
}

function blocksOf(nodes: readonly RichTextNode[], entities: MentionedEntities): BookBlock[] {
  const blocks: BookBlock[] = [];
  appendBlocks(nodes, blocks, entities);
  return blocks;
}

/** The blocks of a rich text (a chapter, an entry's description) as the book prints them. */
export function bookBlocks(document: RichTextNode | undefined, entities: MentionedEntities): BookBlock[] {
  return document === undefined ? [] : blocksOf(document.content ?? [], entities);
}
