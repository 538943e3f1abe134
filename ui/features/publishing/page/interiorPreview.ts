import { cutText } from "../../../frame/cutText";
import type { UiDictionary } from "../../../i18n";
import { entityNameResolver } from "../../rich-text/entityNameResolver";
import type { Universe } from "../../universe/model";
import { fontStack, normalizeBodyFont } from "../model/bodyFonts";
import { listIncludedChapters } from "../model/chapterSelection";
import { chapterTitleOr } from "../model/chapterTitle";
import type { PublishSettings, SceneSeparatorKey } from "../model/PublishSettings";
import { readerPlainText } from "../model/readerPlainText";
import { SCENE_SEPARATORS } from "../model/sceneSeparators";
import { pdfFontFamily } from "../writers";
import type { FontFamily } from "../writers/pdf/PdfSpec";

const PREVIEW_LENGTH = 260;

// The PDF is set in the standard PDF fonts; the page shows their usual screen stand-ins.
const PDF_FONT_STACKS: Readonly<Record<FontFamily, string>> = {
  serif: '"Times New Roman", Times, serif',
  sans: "Helvetica, Arial, sans-serif",
  mono: '"Courier New", Courier, monospace',
};

// The standard PDF fonts have no fleuron: the typesetter prints it as an asterisk.
const PDF_SCENE_SEPARATORS: Readonly<Record<SceneSeparatorKey, string>> = { ...SCENE_SEPARATORS, fleuron: "*" };

export interface InteriorPreview {
  title: string;
  /** The start of the first included chapter's text, or the fiction note when there is none. */
  text: string;
  fontFamily: string;
  separator: string;
}

/** What the Format step's sample page shows: the first chapter in the fonts and glyphs the chosen format prints. */
export function interiorPreview(universe: Universe, settings: PublishSettings, texts: UiDictionary): InteriorPreview {
  const [first] = listIncludedChapters(universe, settings);
  const chapterText = first ? readerPlainText(first.content, entityNameResolver(universe)).replace(/\s+/g, " ").trim() : "";
  const font = normalizeBodyFont(settings.typography.font);
  const pdf = settings.format === "pdf";
  const separators = pdf ? PDF_SCENE_SEPARATORS : SCENE_SEPARATORS;
  return {
    title: chapterTitleOr(first?.title, texts.common.untitled),
    text: chapterText === "" ? texts.publish.rightsTemplate.fictionNote : cutText(chapterText, PREVIEW_LENGTH),
    fontFamily: pdf ? PDF_FONT_STACKS[pdfFontFamily(font)] : fontStack(font),
    separator: separators[settings.typography.sceneSeparator] ?? "",
  };
}
