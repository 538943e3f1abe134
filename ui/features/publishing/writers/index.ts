export { buildDocxEntries, docxDocumentXml, type ZipEntry } from "./docx/buildDocxEntries";
export { docxStylesXml } from "./docx/docxMarkup";
export { buildEpubChapters, buildGlossaryEpubChapters } from "./epub/buildEpubChapters";
export { buildEpubRequest, dataUrlBytes, embeddedBodyFont, epubMetadata, type EpubExtras } from "./epub/buildEpubRequest";
export type { EpubChapter, EpubMetadata, EpubRequest, EpubSubheading } from "./epub/EpubRequest";
export { epubStylesheet } from "./epub/epubStylesheet";
export { renderMarkdownBook, renderMarkdownGlossary } from "./markdown/renderMarkdown";
export { buildPdfSpec, DEFAULT_PDF_SETTINGS, getPdfSettings, PAGE_SIZES, pdfFontFamily } from "./pdf/buildPdfSpec";
export type { PdfSpec } from "./pdf/PdfSpec";
