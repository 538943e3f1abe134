/** The book formats' short names, written the same in every language. */
export const FORMAT_SHORT_NAMES = {
  epub: "EPUB",
  pdf: "PDF",
  docx: "DOCX",
  markdown: "Markdown",
};
