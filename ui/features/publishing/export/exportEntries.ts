import { currentDictionary } from "../../../i18n";
import { reviewedOnlyExclusions, type PublishFormat, type PublishSettings } from "../model";
import type { Universe } from "../../universe/model";
import {
  currentPublishContext,
  exportCurrentDocx,
  exportCurrentMarkdown,
  exportCurrentPdf,
  exportDocxFile,
  exportEpubFile,
  exportMarkdownFile,
  exportPdfFile,
} from "./exportBookFiles";

/** What an entry wrote: its format, or null when cancelled or no universe is open. */
export type ExportResult = PublishFormat | null;

const writtenAs = (format: PublishFormat) => (written: boolean) => (written ? format : null);

/** Exports the whole book in the chosen format. */
export async function exportCurrentFormat(): Promise<ExportResult> {
  const context = currentPublishContext();
  if (context === null) return null;
  const { format } = context.settings;
  const write =
    format === "markdown"
      ? exportCurrentMarkdown
      : format === "docx"
        ? exportCurrentDocx
        : format === "pdf"
          ? exportCurrentPdf
          : () => exportEpubFile();
  return write().then(writtenAs(format));
}

// One variant (glossary only, reviewed only) in the chosen format, with the variant's file-name suffix.
function exportVariant(
  universe: Universe,
  settings: PublishSettings,
  suffix: string,
  onlyGlossary: boolean,
): Promise<ExportResult> {
  const { format } = settings;
  const options = { onlyGlossary };
  const written =
    format === "markdown"
      ? exportMarkdownFile(universe, settings, suffix, options)
      : format === "docx"
        ? exportDocxFile(universe, settings, suffix, options)
        : format === "pdf"
          ? exportPdfFile(universe, settings, suffix, options)
          : exportEpubFile(onlyGlossary ? {} : settings, { onlyGlossary, suffix });
  return written.then(writtenAs(format));
}

/** Exports the entity glossary alone. */
export async function exportGlossaryOnly(): Promise<ExportResult> {
  const context = currentPublishContext();
  if (context === null) return null;
  const { universe, settings } = context;
  const suffix = `-${currentDictionary().publish.glossaryFileSuffix}`;
  return exportVariant(universe, settings, suffix, true);
}

/** Exports exactly the reviewed chapters; "none" when no chapter is reviewed (nothing is asked). */
export async function exportReviewedOnly(): Promise<ExportResult | "none"> {
  const context = currentPublishContext();
  if (context === null) return null;
  const excludedChapterIds = reviewedOnlyExclusions(context.universe);
  if (excludedChapterIds === undefined) return "none";
  const { universe } = context;
  // The stored settings keep their own exclusions.
  const settings = { ...context.settings, excludedChapterIds };
  const suffix = `-${currentDictionary().publish.reviewedFileSuffix}`;
  return exportVariant(universe, settings, suffix, false);
}

/** Exports an EPUB and then a PDF: the formats written, in order; null when no universe is open. */
export async function exportEpubAndPdf(): Promise<PublishFormat[] | null> {
  if (currentPublishContext() === null) return null;
  if (!(await exportEpubFile({ format: "epub" }))) return [];
  // Read again: the EPUB export may have given the book its identifier.
  const context = currentPublishContext();
  if (context === null) return ["epub"];
  return (await exportPdfFile(context.universe, context.settings)) ? ["epub", "pdf"] : ["epub"];
}
