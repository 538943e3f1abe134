import { countWords } from "../../rich-text/countWords";
import { entityNameResolver } from "../../rich-text/entityNameResolver";
import type { Universe } from "../../universe/model";
import { COVER_WIDTH, coverHeight, coverRatio } from "../cover/coverRatio";
import { getCoverDesign } from "../cover/readCoverDesign";
import { listIncludedChapters } from "./chapterSelection";
import { glossaryEntities } from "./glossaryEntities";
import { BYTES_PER_WORD, COVER_PHOTO_BYTES_PER_PIXEL, SIZE_OVERHEAD_BYTES, WORDS_PER_PAGE } from "./publishLimits";
import type { PublishSettings } from "./PublishSettings";

export interface ExportSummary {
  includedChapters: number;
  totalChapters: number;
  words: number;
  /** 0 while the glossary is switched off. */
  glossaryEntries: number;
  frontMatterPages: number;
  /** At least 1 plus the front-matter pages. */
  printedPages: number;
  estimatedBytes: number;
}

/** The front-matter pages switched on, whether or not they will have content. */
export function frontMatterPageCount(settings: Pick<PublishSettings, "frontMatter">): number {
  const { titlePage, rightsPage, dedication, worldMap } = settings.frontMatter;
  return [titlePage, rightsPage, dedication, worldMap].filter((on) => on).length;
}

// The EPUB carries its cover as a PNG, which over a photograph weighs megabytes; other covers weigh little.
function coverBytes(universe: Universe, settings: PublishSettings): number {
  if (settings.format !== "epub") return 0;
  const design = getCoverDesign(universe);
  if (design.background.kind !== "image") return 0;
  return Math.round(COVER_WIDTH * coverHeight(coverRatio(design)) * COVER_PHOTO_BYTES_PER_PIXEL);
}

// The rail, the format step and the footer each show the summary and redraw on every change of the page
// (the export's busy mark among them): the words of a long book are counted once per universe and settings.
const summaries = new WeakMap<Universe, { settings: string; summary: ExportSummary }>();

export function buildExportSummary(universe: Universe, settings: PublishSettings): ExportSummary {
  const key = JSON.stringify(settings);
  const known = summaries.get(universe);
  if (known?.settings === key) return known.summary;
  const summary = countedSummary(universe, settings);
  summaries.set(universe, { settings: key, summary });
  return summary;
}

function countedSummary(universe: Universe, settings: PublishSettings): ExportSummary {
  const included = listIncludedChapters(universe, settings);
  const resolveName = entityNameResolver(universe);
  const words = included.reduce((sum, chapter) => sum + countWords(chapter.content, resolveName), 0);
  const frontMatterPages = frontMatterPageCount(settings);
  return {
    includedChapters: included.length,
    totalChapters: universe.chapters.length,
    words,
    glossaryEntries: settings.backMatter.glossary ? glossaryEntities(universe, settings).length : 0,
    frontMatterPages,
    // Math.round takes halves upward, as the estimate wants.
    printedPages: Math.max(1, Math.round(words / WORDS_PER_PAGE)) + frontMatterPages,
    estimatedBytes: words * BYTES_PER_WORD + SIZE_OVERHEAD_BYTES + coverBytes(universe, settings),
  };
}

/** A decimal size for people: megabytes with at most one decimal, else whole kilobytes with digit grouping. */
export function formatEstimatedSize(bytes: number, locale: string): string {
  const megabytes = bytes / 1_000_000;
  if (megabytes >= 1) {
    return `${new Intl.NumberFormat(locale, { maximumFractionDigits: 1 }).format(megabytes)} MB`;
  }
  const kilobytes = Math.max(1, Math.round(bytes / 1000));
  return `${new Intl.NumberFormat(locale, { useGrouping: true }).format(kilobytes)} kB`;
}
