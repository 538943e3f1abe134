import type { FileFilter } from "../../../host";
import type { PublishFormat } from "../model";

// One filter per format; the names read the same in both interface languages.
export const EPUB_FILE_FILTERS: FileFilter[] = [{ name: "EPUB", extensions: ["epub"] }];
export const PDF_FILE_FILTERS: FileFilter[] = [{ name: "PDF", extensions: ["pdf"] }];
export const DOCX_FILE_FILTERS: FileFilter[] = [{ name: "DOCX", extensions: ["docx"] }];
export const MARKDOWN_FILE_FILTERS: FileFilter[] = [{ name: "Markdown", extensions: ["md"] }];

export const EXPORT_FILE_FILTERS: Readonly<Record<PublishFormat, FileFilter[]>> = {
  epub: EPUB_FILE_FILTERS,
  pdf: PDF_FILE_FILTERS,
  docx: DOCX_FILE_FILTERS,
  markdown: MARKDOWN_FILE_FILTERS,
};
