import type { PdfSettings, PublishSettings } from "./PublishSettings";

/** The PDF group's defaults: 6 × 9 in pages with page numbers and a running head. */
export function defaultPdfSettings(): PdfSettings {
  return { pageSize: "trade", pageNumbers: true, runningHead: true };
}

/** The settings of a universe never set up as a book; fresh lists and groups on every call. */
export function defaultPublishSettings(): PublishSettings {
  return {
    format: "epub",
    excludedChapterIds: [],
    chapterOrder: [],
    frontMatter: { titlePage: true, rightsPage: true, dedication: false, worldMap: false },
    backMatter: { glossary: true, aboutAuthor: false },
    glossary: { excludedCategoryIds: [], hidePrivateFields: true },
    mentions: "hybrid",
    mentionsLinkToGlossary: true,
    tocDepth: 2,
    tocFrontMatter: false,
    tocBackMatter: true,
    chapterStartsOnNewPage: true,
    typography: { font: "Lora", sizePt: 11, lineHeight: 1.6, chapterOpening: "dropCap", sceneSeparator: "fleuron" },
    epub: { embedFonts: false, allowReaderFontChange: true, includeConnectionMap: false, watermark: "" },
    pdf: defaultPdfSettings(),
    fileNameTemplate: "{titulo}",
  };
}
