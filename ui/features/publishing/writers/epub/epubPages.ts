import type { Universe } from "../../../universe/model";
import type { BookEntry } from "../book/BookEntry";
import type { TitlePage } from "../book/BookMatter";
import type { PublishSettings } from "../../model/PublishSettings";
import type { BookContext } from "../shared/BookContext";
import { blocksToXhtmlLines, escapeXhtml, escapeXhtmlAttribute, glossaryEntryId, paragraphsToXhtml } from "./chapterXhtml";
import { dataUrlBytes } from "./dataUrlBytes";
import type { EpubChapter } from "./EpubRequest";

export const WORLD_MAP_FILE = "worldmap.jpg";
export const CONNECTION_MAP_FILE = "connectionmap.png";

// Without a table of contents the boxes that list the front and back matter are off, whatever they hold.
export const listsFrontMatter = (settings: PublishSettings) => settings.tocDepth !== undefined && settings.tocFrontMatter;
const listsBackMatter = (settings: PublishSettings) => settings.tocDepth !== undefined && settings.tocBackMatter;

function page(title: string, xhtml: string, inToc: boolean, showTitle: boolean): EpubChapter {
  return { title, xhtml, inToc, showTitle, subheadings: [] };
}

function element(tag: string, className: string, text: string | undefined): string {
  return text === undefined || text === "" ? "" : `<${tag} class="${className}">${escapeXhtml(text)}</${tag}>`;
}

function titlePageAuthors({ author, contributors }: TitlePage): string {
  const lines = [element("p", "titlepage-author", author)];
  for (const { name, role } of contributors) {
    lines.push(
      `<p class="titlepage-contributor">${escapeXhtml(name)} <span class="titlepage-role">${escapeXhtml(role)}</span></p>`,
    );
  }
  const authors = lines.filter((line) => line !== "");
  return authors.length === 0
    ? ""
    : `<hr class="titlepage-rule"/>\n<div class="titlepage-authors">\n${authors.join("\n")}\n</div>`;
}

export function titlePageChapter(book: BookContext): EpubChapter {
  const { titlePage } = book.matter;
  const frame = [
    element("p", "titlepage-series", titlePage.series),
    `<h1 class="titlepage-title">${escapeXhtml(titlePage.title)}</h1>`,
    element("p", "titlepage-subtitle", titlePage.subtitle),
    titlePageAuthors(titlePage),
    element("p", "titlepage-publisher", titlePage.publisher),
  ].filter((line) => line !== "");
  const synopsis =
    titlePage.synopsis.length > 0 ? `<div class="titlepage-synopsis">\n${paragraphsToXhtml(titlePage.synopsis)}\n</div>` : "";
  const xhtml = `<div class="titlepage">\n<div class="titlepage-frame">\n${frame.join("\n")}\n</div>\n${synopsis}\n</div>`;
  return page(book.texts.publish.frontMatter.titlePage, xhtml, false, false);
}

function textPage(className: string, paragraphs: readonly string[]): string {
  return `<div class="${className}">\n${paragraphsToXhtml(paragraphs)}\n</div>`;
}

export function rightsPageChapter(book: BookContext): EpubChapter {
  return page(book.texts.publish.frontMatter.rightsPage, textPage("rightspage", book.matter.rights), false, false);
}

export function dedicationChapter(book: BookContext): EpubChapter | undefined {
  const { dedication } = book.matter;
  return dedication === undefined
    ? undefined
    : page(book.texts.publish.frontMatter.dedication, textPage("dedication", dedication), false, false);
}

function picturePage(className: string, file: string, label: string, inToc: boolean, showTitle: boolean) {
  const xhtml = `<div class="${className}"><img src="${file}" alt="${escapeXhtmlAttribute(label)}"/></div>`;
  return page(label, xhtml, inToc, showTitle);
}

/** The stored world-map picture's bytes; none without a picture or for a data URL that holds none. */
export function worldMapPicture(universe: Universe): Uint8Array | undefined {
  const dataUrl = universe.worldMap?.dataUrl;
  return dataUrl ? dataUrlBytes(dataUrl) : undefined;
}

/** The world map's page, for a book whose resources hold the picture. */
export function worldMapChapter(book: BookContext): EpubChapter {
  return picturePage("worldmap", WORLD_MAP_FILE, book.texts.publish.frontMatter.worldMap, false, false);
}

export function connectionMapChapter(book: BookContext): EpubChapter {
  const inToc = listsBackMatter(book.settings);
  return picturePage("connectionmap", CONNECTION_MAP_FILE, book.texts.publish.connectionMapTitle, inToc, true);
}

function glossaryEntry(entry: BookEntry, book: BookContext): string {
  const { entity } = entry;
  const parts = [
    `<h2 id="${glossaryEntryId(entity.id)}">${escapeXhtml(entity.name)}</h2>`,
    element("p", "glossary-meta", entry.meta),
    element("p", "glossary-summary", entry.summary),
  ];
  if (entry.described) parts.push(blocksToXhtmlLines(entry.description, book));
  const fields = entry.fields.map(
    (field) => `<li><strong>${escapeXhtml(field.label)}:</strong> ${escapeXhtml(field.value)}</li>`,
  );
  if (fields.length > 0) parts.push(`<ul class="glossary-fields">\n${fields.join("\n")}\n</ul>`);
  return parts.filter((part) => part !== "").join("\n");
}

export function glossaryChapter(
  book: BookContext,
  entries: readonly BookEntry[] = book.glossary,
  inToc = listsBackMatter(book.settings),
): EpubChapter | undefined {
  if (entries.length === 0) return undefined;
  const xhtml = `<div class="glossary">\n${entries.map((entry) => glossaryEntry(entry, book)).join("\n")}\n</div>`;
  return page(book.texts.publish.backMatter.glossary, xhtml, inToc, true);
}

export function aboutAuthorChapter(book: BookContext): EpubChapter | undefined {
  const { aboutAuthor } = book.matter;
  if (aboutAuthor === undefined) return undefined;
  return page(aboutAuthor.title, textPage("about-author", aboutAuthor.paragraphs), listsBackMatter(book.settings), true);
}
