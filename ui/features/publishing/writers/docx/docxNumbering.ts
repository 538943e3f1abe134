import type { BookList } from "../book/BookBlock";
import { LIST_BULLET } from "../book/listEntries";
import { WORDPROCESSING_NAMESPACE, XML_DECLARATION } from "./docxMarkup";

// Word processors count a level afresh below every item of the level above, so one definition of nine levels
// serves a list and the lists nested in it alike.
const LEVELS = 9;
/** Twentieths of a point: each level's text half an inch further in, its number hanging a quarter inch. */
const LEVEL_INDENT = 720;
const HANGING = 360;

function levelXml(level: number, ordered: boolean, start: number): string {
  const format = ordered
    ? `<w:start w:val="${start}"/><w:numFmt w:val="decimal"/><w:lvlText w:val="%${level + 1}."/>`
    : `<w:start w:val="1"/><w:numFmt w:val="bullet"/><w:lvlText w:val="${LIST_BULLET}"/>`;
  const indent = `<w:ind w:left="${LEVEL_INDENT * (level + 1)}" w:hanging="${HANGING}"/>`;
  return `<w:lvl w:ilvl="${level}">${format}<w:lvlJc w:val="left"/><w:pPr>${indent}</w:pPr></w:lvl>`;
}

/**
 * The numbering definitions of one document (`word/numbering.xml`). Every list of the book gets its own, so
 * that each numbers its items from its own start and readers renumber them as the text changes.
 */
export class DocxNumbering {
  private readonly ids = new Map<BookList, number>();
  private readonly definitions: string[] = [];

  /** The numbering id of a list, defined on its first use. */
  idOf(list: BookList): number {
    const known = this.ids.get(list);
    if (known !== undefined) return known;
    const id = this.ids.size + 1;
    const levels = Array.from({ length: LEVELS }, (_, level) => levelXml(level, list.ordered, list.start)).join("");
    this.definitions.push(
      `<w:abstractNum w:abstractNumId="${id}"><w:multiLevelType w:val="hybridMultilevel"/>${levels}</w:abstractNum>`,
    );
    this.ids.set(list, id);
    return id;
  }

  xml(): string {
    // The schema wants every abstract definition before the numberings that use them.
    const numberings = [...this.ids.values()].map((id) => `<w:num w:numId="${id}"><w:abstractNumId w:val="${id}"/></w:num>`);
    return `${XML_DECLARATION}<w:numbering xmlns:w="${WORDPROCESSING_NAMESPACE}">${this.definitions.join("")}${numberings.join("")}</w:numbering>`;
  }
}
