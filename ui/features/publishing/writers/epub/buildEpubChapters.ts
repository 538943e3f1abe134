import type { Universe } from "../../../universe/model";
import type { PublishSettings } from "../../model/PublishSettings";
import { bookContext, type BookContext } from "../shared/BookContext";
import { nonBlank } from "../shared/plainTexts";
import { sceneSeparatorGlyph } from "../shared/sceneSeparatorGlyph";
import { blocksToXhtmlLines, escapeXhtml, footnoteAsides, newFootnoteState, type GlossaryLinks } from "./chapterXhtml";
import type { EpubChapter, EpubSubheading } from "./EpubRequest";
import {
  aboutAuthorChapter,
  connectionMapChapter,
  dedicationChapter,
  glossaryChapter,
  listsFrontMatter,
  rightsPageChapter,
  titlePageChapter,
  worldMapChapter,
} from "./epubPages";

/** Which of the book's pictures go into it as resources, and so have a page. */
export interface BookPictures {
  worldMap: boolean;
  connectionMap: boolean;
}

function frontMatterPages(book: BookContext, pictures: BookPictures): EpubChapter[] {
  const { frontMatter } = book.settings;
  const tocFrontMatter = listsFrontMatter(book.settings);
  const pages = [
    frontMatter.titlePage ? titlePageChapter(book) : undefined,
    frontMatter.rightsPage ? rightsPageChapter(book) : undefined,
    frontMatter.dedication ? dedicationChapter(book) : undefined,
    frontMatter.worldMap && pictures.worldMap ? worldMapChapter(book) : undefined,
  ];
  return pages.filter((page) => page !== undefined).map((page) => ({ ...page, inToc: tocFrontMatter }));
}

function chapterPages(book: BookContext, glossary: GlossaryLinks | undefined): EpubChapter[] {
  const { settings } = book;
  const watermark = nonBlank(settings.epub.watermark);
  const sceneSeparator = sceneSeparatorGlyph(book);
  return book.chapters.map(({ title, blocks, opening }, index) => {
    const footnotes = settings.mentions === "none" ? undefined : newFootnoteState(index);
    const headings: EpubSubheading[] | undefined = settings.tocDepth === 2 ? [] : undefined;
    const body = blocksToXhtmlLines(blocks, book, footnotes, { sceneSeparator, headings, opening });
    const xhtml = [
      `<div class="chapter-body">\n${body}\n</div>`,
      footnoteAsides(footnotes?.footnotes ?? [], glossary),
      watermark ? `<p class="watermark">${escapeXhtml(watermark)}</p>` : "",
    ].filter((part) => part !== "");
    return {
      title,
      xhtml: xhtml.join("\n"),
      inToc: true,
      showTitle: true,
      subheadings: headings ?? [],
    };
  });
}

/** The pages of the whole book: front matter, chapters with their notes, back matter. */
export function buildEpubChapters(
  universe: Universe,
  settings: PublishSettings,
  version: string,
  now: Date,
  pictures: BookPictures,
): EpubChapter[] {
  return bookPages(bookContext(universe, settings, version, now), pictures);
}

// The packager names the pages by their place in the list, from 1.
const pageFile = (position: number) => `chapter_${position}.xhtml`;

export function bookPages(book: BookContext, pictures: BookPictures): EpubChapter[] {
  const { backMatter, epub, mentionsLinkToGlossary } = book.settings;
  const entries = backMatter.glossary ? book.glossary : [];
  const glossary = glossaryChapter(book, entries);
  const front = frontMatterPages(book, pictures);
  const chapterCount = book.chapters.length;
  const links: GlossaryLinks | undefined =
    glossary && mentionsLinkToGlossary
      ? {
          file: pageFile(front.length + chapterCount + 1),
          label: glossary.title,
          entityIds: new Set(entries.map((entry) => entry.entity.id)),
        }
      : undefined;
  const backPages = [
    glossary,
    epub.includeConnectionMap && pictures.connectionMap ? connectionMapChapter(book) : undefined,
    backMatter.aboutAuthor ? aboutAuthorChapter(book) : undefined,
  ];
  return [...front, ...chapterPages(book, links), ...backPages.filter((page) => page !== undefined)];
}

/** The glossary-only book: the title page when switched on, then the glossary, always in the contents. */
export function buildGlossaryEpubChapters(universe: Universe, settings: PublishSettings, version: string, now: Date) {
  return glossaryBookPages(bookContext(universe, settings, version, now));
}

export function glossaryBookPages(book: BookContext): EpubChapter[] {
  const pages = [
    book.settings.frontMatter.titlePage ? { ...titlePageChapter(book), inToc: listsFrontMatter(book.settings) } : undefined,
    glossaryChapter(book, undefined, true),
  ];
  return pages.filter((page) => page !== undefined);
}
