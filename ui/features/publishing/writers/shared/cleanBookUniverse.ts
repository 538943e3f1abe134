import type { RichTextNode } from "../../../rich-text/RichTextDocument";
import { trimSpaceAfterMention } from "../../../rich-text/trimSpaceAfterMention";
import type { Category, Chapter, Entity, Universe } from "../../../universe/model";
import { cleanText, withCleanTexts } from "./cleanText";

const HARD_BREAK: RichTextNode = { type: "hardBreak" };

// A text node holding line ends (another program's file, a cleaned NEL) becomes its lines with a hard break
// between them: a line end inside a text is the same line end as one the editor writes.
function textLines(node: RichTextNode, text: string): RichTextNode[] {
  const nodes: RichTextNode[] = [];
  text.split("\n").forEach((line, index) => {
    if (index > 0) nodes.push(HARD_BREAK);
    if (line !== "") nodes.push({ ...node, text: line });
  });
  return nodes;
}

const NOT_BLANK = /\S/;
const isBlankInline = (node: RichTextNode) =>
  node.type === "hardBreak" || (node.type === "text" && !NOT_BLANK.test(node.text ?? ""));

// What follows a paragraph's last words breaks no line: a closing break would show as an empty line in some
// formats and as nothing, or a stray backslash, in others.
function withoutClosingBreaks(paragraph: RichTextNode): RichTextNode {
  const children = paragraph.content ?? [];
  let end = children.length;
  while (end > 0 && isBlankInline(children[end - 1])) end -= 1;
  return end === children.length ? paragraph : { ...paragraph, content: children.slice(0, end) };
}

function cleanChildren(children: readonly RichTextNode[]): RichTextNode[] | undefined {
  let changed: RichTextNode[] | undefined;
  children.forEach((child, index) => {
    const cleaned = cleanNode(child);
    if (cleaned.length === 1 && cleaned[0] === child && changed === undefined) return;
    changed ??= children.slice(0, index);
    changed.push(...cleaned);
  });
  return changed;
}

// A node as the book prints it: its texts and the mention's label cleaned; the unchanged node itself when
// nothing in it changes.
function cleanNode(node: RichTextNode): RichTextNode[] {
  if (node.type === "text") {
    const text = node.text === undefined ? undefined : cleanText(node.text);
    if (text === node.text) return [node];
    return text!.includes("\n") ? textLines(node, text!) : [{ ...node, text }];
  }
  let cleaned = node;
  const label = node.attrs?.label;
  if (typeof label === "string") {
    const text = cleanText(label);
    if (text !== label) cleaned = { ...cleaned, attrs: { ...node.attrs, label: text } };
  }
  const content = node.content === undefined ? undefined : cleanChildren(node.content);
  if (content !== undefined) cleaned = { ...cleaned, content };
  return [cleaned.type === "paragraph" ? withoutClosingBreaks(cleaned) : cleaned];
}

/**
 * A rich text as the book prints it: the texts cleaned, no breaks closing a paragraph, the space before
 * punctuation after a mention gone.
 */
export function cleanRichText<Tree extends RichTextNode>(tree: Tree): Tree {
  return trimSpaceAfterMention(cleanNode(tree)[0] as Tree);
}

function cleanEntity(entity: Entity): Entity {
  return {
    ...entity,
    name: cleanText(entity.name),
    aliases: withCleanTexts(entity.aliases),
    summary: cleanText(entity.summary),
    customFields: withCleanTexts(entity.customFields),
    content: entity.content && cleanRichText(entity.content),
  };
}

function cleanChapter(chapter: Chapter): Chapter {
  return { ...chapter, title: cleanText(chapter.title), content: cleanRichText(chapter.content) };
}

function cleanCategory(category: Category): Category {
  return { ...category, name: cleanText(category.name) };
}

/**
 * The records a book reads (read by `readBookUniverse`) with every text cleaned once: the writers print
 * what they are given. Pictures are left as they are.
 */
export function cleanBookUniverse(universe: Universe): Universe {
  return {
    ...universe,
    name: cleanText(universe.name),
    description: universe.description === undefined ? undefined : cleanText(universe.description),
    metadata: withCleanTexts(universe.metadata),
    chapters: universe.chapters.map(cleanChapter),
    entities: universe.entities.map(cleanEntity),
    categories: universe.categories.map(cleanCategory),
  };
}
