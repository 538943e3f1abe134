export {
  currentPublishContext,
  exportCurrentDocx,
  exportCurrentMarkdown,
  exportCurrentPdf,
  exportDocxFile,
  exportEpubFile,
  exportMarkdownFile,
  exportPdfFile,
} from "./exportBookFiles";
export {
  exportCurrentFormat,
  exportEpubAndPdf,
  exportGlossaryOnly,
  exportReviewedOnly,
  type ExportResult,
} from "./exportEntries";
export { DOCX_FILE_FILTERS, EPUB_FILE_FILTERS, MARKDOWN_FILE_FILTERS, PDF_FILE_FILTERS } from "./exportFileFilters";
