import { currentDictionary } from "../../../../i18n";
import type { Universe } from "../../../universe/model";
import { normalizeBodyFont } from "../../model/bodyFonts";
import { embeddableFontFiles, isEmbeddableFont } from "../../model/embeddableFonts";
import type { EpubResource } from "../../model/EpubResource";
import type { PublishSettings } from "../../model/PublishSettings";
import { readBookUniverse } from "../../model/readBookUniverse";
import { bookContext } from "../shared/BookContext";
import { cleanBookUniverse } from "../shared/cleanBookUniverse";
import { bookPages, glossaryBookPages } from "./buildEpubChapters";
import type { EpubMetadata, EpubRequest } from "./EpubRequest";
import { CONNECTION_MAP_FILE, WORLD_MAP_FILE, worldMapPicture } from "./epubPages";
import { epubStylesheet } from "./epubStylesheet";

function orNone(text: string | undefined): string | null {
  return text === undefined || text === "" ? null : text;
}

/** The book metadata the packager writes into the package document, from the universe as it is now. */
export function epubMetadata(stored: Universe): EpubMetadata {
  return bookMetadata(cleanBookUniverse(readBookUniverse(stored)));
}

function bookMetadata(universe: Universe): EpubMetadata {
  const metadata = universe.metadata ?? {};
  return {
    author: orNone(metadata.author),
    subtitle: orNone(metadata.subtitle?.trim()),
    // Typed by hand, so spaces around the tag would make it an invalid language.
    language: orNone(metadata.language?.trim()),
    description: orNone(universe.description),
    keywords: metadata.keywords ?? [],
    publishedAt: orNone(metadata.publishedAt),
    license: metadata.rights ? (currentDictionary().publish.rightsName[metadata.rights] ?? null) : null,
    identifier: orNone(metadata.identifier),
    isbn: orNone(metadata.isbn?.trim()),
    publisher: orNone(metadata.publisher),
    contributors: (metadata.contributors ?? []).map(({ name, role }) => ({ name, role })),
    series: orNone(metadata.series),
    seriesIndex: typeof metadata.seriesIndex === "number" ? metadata.seriesIndex : null,
  };
}

/** The body font whose files the book embeds, or none when fonts are not embedded or it has no files. */
export function embeddedBodyFont(settings: PublishSettings): string | undefined {
  const font = normalizeBodyFont(settings.typography.font);
  return settings.epub.embedFonts && isEmbeddableFont(font) ? font : undefined;
}

export interface EpubExtras {
  /** The cover picture's PNG bytes, when it could be drawn. */
  coverPng?: Uint8Array;
  /** The body font's files, when they are embedded (loaded with `loadEmbeddedFonts`). */
  fonts?: readonly EpubResource[];
  /** The connection map's PNG bytes, when asked for and drawn. */
  connectionMapPng?: Uint8Array;
  onlyGlossary?: boolean;
}

/**
 * The `export_epub` argument object: the pages, the metadata, the labels, the stylesheet and the resources
 * in their fixed order (world map, fonts, connection map). Bytes stay Uint8Array values, which the host
 * transport writes as lists of byte values.
 */
export function buildEpubRequest(
  universe: Universe,
  settings: PublishSettings,
  version: string,
  now: Date,
  extras: EpubExtras = {},
): EpubRequest {
  const onlyGlossary = extras.onlyGlossary === true;
  const resources: EpubResource[] = [];
  const book = bookContext(universe, settings, version, now);
  // The stored picture can be many megabytes: it is decoded only for a book that shows it.
  const worldMap = settings.frontMatter.worldMap && !onlyGlossary ? worldMapPicture(book.universe) : undefined;
  if (worldMap) resources.push({ name: WORLD_MAP_FILE, mime: "image/jpeg", bytes: worldMap });
  const fonts = extras.fonts ?? [];
  resources.push(...fonts);
  const connectionMap = settings.epub.includeConnectionMap && !onlyGlossary ? extras.connectionMapPng : undefined;
  if (connectionMap) resources.push({ name: CONNECTION_MAP_FILE, mime: "image/png", bytes: connectionMap });
  const fontFiles = fonts.length > 0 ? embeddableFontFiles(normalizeBodyFont(settings.typography.font)) : [];
  return {
    title: book.universe.name,
    chapters: onlyGlossary
      ? glossaryBookPages(book)
      : bookPages(book, { worldMap: worldMap !== undefined, connectionMap: connectionMap !== undefined }),
    metadata: bookMetadata(book.universe),
    coverPng: extras.coverPng ?? null,
    labels: { tableOfContents: book.texts.epub.tableOfContents },
    stylesheet: epubStylesheet(book.settings, fontFiles),
    resources,
    contentsPage: settings.tocDepth !== undefined,
  };
}
