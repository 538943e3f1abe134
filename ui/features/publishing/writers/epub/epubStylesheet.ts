import { fontStack, normalizeBodyFont } from "../../model/bodyFonts";
import type { EmbeddableFontFile } from "../../model/embeddableFonts";
import type { PublishSettings } from "../../model/PublishSettings";
import { CHAPTER_FIRST_CLASS, CHAPTER_OPENING_CLASS } from "./chapterXhtml";

const FIXED_RULES = [
  "p { margin: 0; text-indent: 1.2em; text-align: justify; }",
  "p.scene-break + p, blockquote + p, h1 + p, h2 + p, h3 + p { text-indent: 0; }",
  "p.scene-break { text-indent: 0; text-align: center; margin: 1.4em 0; }",
  "h1 { font-size: 1.5em; text-align: center; margin: 2em 0 1.2em; }",
  "blockquote { margin: 1em 2em; font-style: italic; }",
  ".titlepage { text-align: center; margin-top: 12%; }",
  ".titlepage-frame { border: 1px solid currentColor; padding: 2em 1.4em; margin: 0 auto; }",
  ".titlepage p, .titlepage-frame p, .titlepage-synopsis p { text-indent: 0; text-align: center; }",
  ".titlepage-series { font-variant: small-caps; letter-spacing: 0.12em; font-size: 0.8em; margin: 0 0 1.2em; }",
  ".titlepage-title { font-size: 1.9em; margin: 0; page-break-before: avoid; break-before: avoid; }",
  ".titlepage-subtitle { font-style: italic; margin: 0.6em 0 0; }",
  ".titlepage-rule { width: 30%; margin: 1.6em auto; border: 0; border-top: 1px solid currentColor; }",
  ".titlepage-author { font-size: 1.1em; letter-spacing: 0.06em; margin: 0; }",
  ".titlepage-contributor { font-size: 0.85em; margin: 0.4em 0 0; }",
  ".titlepage-role { font-variant: small-caps; opacity: 0.7; }",
  ".titlepage-publisher { font-size: 0.8em; font-variant: small-caps; margin: 1.6em 0 0; }",
  ".titlepage-synopsis { margin: 2.4em 1.5em 0; font-size: 0.9em; font-style: italic; text-align: center; }",
  // The empty lines of the text part its paragraphs.
  ".rightspage p { text-indent: 0; font-size: 0.85em; }",
  ".worldmap, .connectionmap { text-align: center; page-break-inside: avoid; break-inside: avoid; }",
  ".worldmap img, .connectionmap img { max-width: 100%; max-height: 95vh; }",
  ".dedication { text-align: center; margin-top: 30%; font-style: italic; }",
  ".dedication p { text-indent: 0; text-align: center; }",
  ".glossary h2 { font-size: 1.1em; margin: 1.4em 0 0.2em; }",
  ".glossary-meta { text-indent: 0; font-size: 0.85em; font-variant: small-caps; }",
  ".glossary-summary, .glossary-fields { text-indent: 0; }",
];

const OPENING = `.chapter-body > p.${CHAPTER_OPENING_CLASS}`;
// A chapter's first paragraph starts flush, as after a heading: the chapter title stands outside the body.
const FLUSH_OPENING = `${OPENING}, .chapter-body > p.${CHAPTER_FIRST_CLASS} { text-indent: 0; }`;
const CHAPTER_OPENING_RULES: Readonly<Record<string, string>> = {
  dropCap: [
    `${OPENING}::first-letter { float: left; font-size: 3em; line-height: 0.82; padding: 0.05em 0.08em 0 0; }`,
    // After an opening shorter than the cap, the next block (or the notes after a one-paragraph chapter)
    // starts below the cap instead of running beside it.
    `${OPENING} + *, .chapter-body + * { clear: left; }`,
  ].join("\n"),
  smallCaps: `${OPENING}::first-line { font-variant: small-caps; letter-spacing: 0.04em; }`,
};

/** One @font-face rule per embedded file, naming the file as the book stores it. */
export function fontFaceRules(font: string, files: readonly EmbeddableFontFile[]): string[] {
  return files.map(
    (file) =>
      `@font-face { font-family: "${font}"; src: url("${file.fileName}") format("woff"); font-weight: ${file.weight}; font-style: ${file.style}; }`,
  );
}

/** The book's stylesheet: embedded fonts, the body's type, the fixed rules, then the optional ones. */
export function epubStylesheet(settings: PublishSettings, fontFiles: readonly EmbeddableFontFile[]): string {
  const font = normalizeBodyFont(settings.typography.font);
  const stack = fontStack(font);
  const { sizePt, lineHeight, chapterOpening } = settings.typography;
  const rules = [
    ...fontFaceRules(font, fontFiles),
    // String() writes numbers in their shortest form: 11pt, 1.6.
    `body { font-family: ${stack}; font-size: ${String(sizePt)}pt; line-height: ${String(lineHeight)}; margin: 0 1em; }`,
    // A word wider than the page (an address without parts left to break after) breaks where it must.
    "body { overflow-wrap: break-word; }",
    ...FIXED_RULES,
    FLUSH_OPENING,
  ];
  if (settings.chapterStartsOnNewPage) rules.push("h1 { page-break-before: always; break-before: page; }");
  if (Object.hasOwn(CHAPTER_OPENING_RULES, chapterOpening)) rules.push(CHAPTER_OPENING_RULES[chapterOpening]);
  if (!settings.epub.allowReaderFontChange) rules.push(`body, p { font-family: ${stack} !important; }`);
  if ((settings.epub.watermark ?? "").trim() !== "") {
    rules.push(".watermark { text-indent: 0; text-align: center; font-size: 0.75em; opacity: 0.6; }");
  }
  return rules.join("\n");
}
