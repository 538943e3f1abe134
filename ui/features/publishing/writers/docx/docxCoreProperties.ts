import type { BookContext } from "../shared/BookContext";
import { nonBlank } from "../shared/plainTexts";
import { escapeXmlText } from "../shared/xmlText";
import { XML_DECLARATION } from "./docxMarkup";

const CORE_PROPERTIES = "http://schemas.openxmlformats.org/package/2006/metadata/core-properties";
const DUBLIN_CORE = "http://purl.org/dc/elements/1.1/";

/**
 * The package's core properties (`docProps/core.xml`): the book's title, author and language, which word
 * processors show and use to check the spelling; a blank one is left out.
 */
export function docxCoreProperties(book: BookContext): string {
  const metadata = book.universe.metadata ?? {};
  const properties = [
    ["title", nonBlank(book.universe.name)],
    ["creator", nonBlank(metadata.author)],
    ["language", nonBlank(metadata.language)],
  ]
    .filter(([, value]) => value !== undefined)
    .map(([name, value]) => `<dc:${name}>${escapeXmlText(value!)}</dc:${name}>`)
    .join("");
  return `${XML_DECLARATION}<cp:coreProperties xmlns:cp="${CORE_PROPERTIES}" xmlns:dc="${DUBLIN_CORE}">${properties}</cp:coreProperties>`;
}
