import { LocaleStore } from "../../../i18n";
import { newId } from "../../rich-text/newId";
import { readUniverse } from "../../universe/read/readUniverse";
import { universeStore } from "../../universe/store";
import type { Universe } from "../../universe/model";
import { APP_VERSION } from "../../document-file/model";
import { renderConnectionMapPng } from "../../connection-map";
import { renderCoverPng } from "../cover";
import { getPublishSettings, loadEmbeddedFonts, type PublishSettings } from "../model";
import { embeddedBodyFont } from "../writers";
import { askExportPath } from "./askExportPath";
import { bookJobUniverse } from "./BookJob";
import { saveBook } from "./writeBook";

export interface ExportOptions {
  onlyGlossary?: boolean;
}

export interface EpubExportOptions extends ExportOptions {
  /** Put between the file name and its extension. */
  suffix?: string;
}

// The open universe as every reader takes it: a book is built from records, whatever the file held.
const openUniverse = () => readUniverse(universeStore.getState().universe);

/** The open universe with its export settings, or null when none is open. */
export function currentPublishContext(): { universe: Universe; settings: PublishSettings } | null {
  const universe = openUniverse();
  return universe === null ? null : { universe, settings: getPublishSettings(universe) };
}

const asBytes = (png: Uint8Array | null) => png ?? undefined;

// What every book job holds besides its format: the universe as given, the moment and the interface language.
const jobBase = (universe: Universe, settings: PublishSettings) => ({
  universe,
  settings,
  version: APP_VERSION,
  now: new Date(),
  locale: LocaleStore.getState().locale,
});

// The book gets its lasting identifier before the dialog opens, so it stays when the export is cancelled.
function ensureBookIdentifier(universe: Universe): void {
  if (!universe.metadata?.identifier) universeStore.getState().updateUniverseMetadata({ identifier: newId() });
}

/** Writes an EPUB of the open universe; false when cancelled or no universe is open. */
export async function exportEpubFile(
  overrides: Partial<PublishSettings> = {},
  options: EpubExportOptions = {},
): Promise<boolean> {
  const before = openUniverse();
  if (before === null) return false;
  ensureBookIdentifier(before);
  const universe = openUniverse()!;
  const settings = { ...getPublishSettings(universe), ...overrides };
  const path = await askExportPath(universe, settings, "epub", options.suffix ?? "");
  if (path === null) return false;
  const onlyGlossary = options.onlyGlossary === true;
  const font = embeddedBodyFont(settings);
  const [coverPng, fonts, connectionMapPng] = await Promise.all([
    renderCoverPng(universe).then(asBytes),
    font === undefined ? [] : loadEmbeddedFonts(font),
    settings.epub.includeConnectionMap && !onlyGlossary ? renderConnectionMapPng(universe).then(asBytes) : undefined,
  ]);
  await saveBook(
    {
      kind: "epub",
      ...jobBase(bookJobUniverse(universe, settings.frontMatter.worldMap && !onlyGlossary), settings),
      extras: { coverPng, fonts, connectionMapPng, onlyGlossary },
    },
    path,
  );
  return true;
}

/** Writes the print PDF; false when cancelled. */
export async function exportPdfFile(
  universe: Universe,
  settings: PublishSettings,
  suffix = "",
  options: ExportOptions = {},
): Promise<boolean> {
  const path = await askExportPath(universe, settings, "pdf", suffix);
  if (path === null) return false;
  const onlyGlossary = options.onlyGlossary === true;
  await saveBook({ kind: "pdf", ...jobBase(bookJobUniverse(universe, false), settings), onlyGlossary }, path);
  return true;
}

/** Writes the DOCX package; false when cancelled. */
export async function exportDocxFile(
  universe: Universe,
  settings: PublishSettings,
  suffix = "",
  options: ExportOptions = {},
): Promise<boolean> {
  const path = await askExportPath(universe, settings, "docx", suffix);
  if (path === null) return false;
  const onlyGlossary = options.onlyGlossary === true;
  await saveBook({ kind: "docx", ...jobBase(bookJobUniverse(universe, false), settings), onlyGlossary }, path);
  return true;
}

/**
 * Writes the Markdown book (or, with `onlyGlossary`, the glossary alone) as UTF-8 without byte-order mark;
 * false when cancelled. The path is asked first: a cancelled dialog builds nothing.
 */
export async function exportMarkdownFile(
  universe: Universe,
  settings: PublishSettings,
  suffix = "",
  options: ExportOptions = {},
): Promise<boolean> {
  const path = await askExportPath(universe, settings, "markdown", suffix);
  if (path === null) return false;
  const kind = options.onlyGlossary === true ? "markdownGlossary" : "markdownBook";
  await saveBook({ kind, ...jobBase(bookJobUniverse(universe, false), settings) }, path);
  return true;
}

export async function exportCurrentPdf(): Promise<boolean> {
  const context = currentPublishContext();
  return context !== null && exportPdfFile(context.universe, context.settings);
}

export async function exportCurrentDocx(): Promise<boolean> {
  const context = currentPublishContext();
  return context !== null && exportDocxFile(context.universe, context.settings);
}

export async function exportCurrentMarkdown(): Promise<boolean> {
  const context = currentPublishContext();
  return context !== null && exportMarkdownFile(context.universe, context.settings);
}
