// Builds the small test book in all four formats through the real host builders and writes the files.
import { currentDictionary, LocaleStore } from "../../../ui/i18n";
import { fileService } from "../../../ui/host/fileService";
import { invokeHostBuilder, invokeHostCommand } from "../../../ui/host/invokeHostCommand";
import {
  buildDocxEntries,
  buildEpubRequest,
  buildPdfSpec,
  renderMarkdownBook,
} from "../../../ui/features/publishing/writers";
import { loadEmbeddedFonts } from "../../../ui/features/publishing/model/embeddableFonts";
import { edgeCaseBook, edgeCaseBookSettings } from "../../../ui/features/publishing/writers/edgeCaseBook";
import {
  lastLettersChapter,
  lastLettersEntity,
  readBackChapter,
  testBook,
  testBookSettings,
} from "../../../ui/features/publishing/writers/testBook";

async function writeTestBooks(folder: string): Promise<string> {
  LocaleStore.getState().setLocale("en");
  const book = testBook();
  const universe = {
    ...book,
    entities: [...book.entities, lastLettersEntity()],
    chapters: [...book.chapters, readBackChapter(), lastLettersChapter()],
  };
  const defaults = testBookSettings();
  const frontMatter = { ...defaults.frontMatter, dedication: true, dedicationText: "For Ana,\nand Rui" };
  const settings = { ...defaults, frontMatter };
  const now = new Date();
  const epub = await invokeHostCommand("export_epub", { ...buildEpubRequest(universe, settings, "1.9.0", now) });
  const pdf = await invokeHostCommand("build_pdf", { spec: buildPdfSpec(universe, settings, "1.9.0", now) });
  const docx = await invokeHostCommand("build_zip", { entries: buildDocxEntries(universe, settings, "1.9.0", now) });
  const markdown = new TextEncoder().encode(renderMarkdownBook(universe, settings, "1.9.0", now));
  await fileService.writeBytes(`${folder}/book.epub`, epub);
  await fileService.writeBytes(`${folder}/book.pdf`, pdf);
  await fileService.writeBytes(`${folder}/book.docx`, docx);
  await fileService.writeBytes(`${folder}/book.md`, markdown);
  return currentDictionary().common.untitled;
}

// The edge-case book in the four formats, through the real host builders, as edge.epub, .pdf, .docx and .md.
async function writeEdgeCaseBooks(folder: string): Promise<void> {
  LocaleStore.getState().setLocale("en");
  const universe = edgeCaseBook();
  const settings = edgeCaseBookSettings();
  const now = new Date();
  const epub = await invokeHostCommand("export_epub", { ...buildEpubRequest(universe, settings, "1.9.0", now) });
  const pdf = await invokeHostCommand("build_pdf", { spec: buildPdfSpec(universe, settings, "1.9.0", now) });
  const docx = await invokeHostCommand("build_zip", { entries: buildDocxEntries(universe, settings, "1.9.0", now) });
  await fileService.writeBytes(`${folder}/edge.epub`, epub);
  await fileService.writeBytes(`${folder}/edge.pdf`, pdf);
  await fileService.writeBytes(`${folder}/edge.docx`, docx);
  await fileService.writeBytes(`${folder}/edge.md`, new TextEncoder().encode(renderMarkdownBook(universe, settings, "1.9.0", now)));
}

// The application's scheme answers an address its assets do not hold with the entry page. Such an answer
// must fail the export rather than go into the book as a font.
async function loadFontsFromWrongAddresses(): Promise<string> {
  return loadEmbeddedFonts("Lora", () => fetch("/assets/no-such-font.woff")).then(
    (resources) => `loaded ${resources.length} files`,
    (error: unknown) => String(error),
  );
}

// The test book with a lone surrogate in a chapter's text, as a hand-edited document can hold, as a PDF.
async function writeBookWithLoneSurrogate(path: string): Promise<void> {
  const universe = testBook();
  const [first, ...others] = universe.chapters;
  const broken = { type: "paragraph", content: [{ type: "text", text: "Torn \uD800half here." }] };
  const content = { ...first.content, content: [...(first.content.content ?? []), broken] };
  const book = { ...universe, chapters: [{ ...first, content }, ...others] };
  const pdf = await invokeHostCommand("build_pdf", { spec: buildPdfSpec(book, testBookSettings(), "1.9.0", new Date()) });
  await fileService.writeBytes(path, pdf);
}

// A one-paragraph book of the given spans, sent as they are: the host's answer, or its refusal.
async function buildPdfOfSpans(spans: { text: string }[]): Promise<string> {
  const page = { widthMm: 148, heightMm: 210, marginTopMm: 20, marginBottomMm: 20, marginInnerMm: 18, marginOuterMm: 18 };
  const spec = { title: "T", author: "", page, family: "serif", sizePt: 11, lineHeight: 1.4, runningHead: "", pageNumbers: false, blocks: [{ style: "body", spans }] };
  // Encoded here, past the bridge client that makes every text it sends well-formed: the host's own refusal is
  // what is looked at.
  return invokeHostBuilder("build_pdf", new TextEncoder().encode(JSON.stringify({ spec }))).then(
    (bytes) => `built ${bytes.length} bytes`,
    (error: unknown) => String(error),
  );
}

Object.assign(globalThis, { writeTestBooks, writeEdgeCaseBooks, loadFontsFromWrongAddresses, buildPdfOfSpans, writeBookWithLoneSurrogate });
