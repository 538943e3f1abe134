// The export settings kept in a universe's `publish` key, with their saved presets.

export type PublishFormat = "epub" | "pdf" | "docx" | "markdown";
export type MentionMode = "hybrid" | "summaryOnly" | "none";
export type TocDepth = 1 | 2;
export type ChapterOpening = "dropCap" | "smallCaps" | "none";
export type SceneSeparatorKey = "asterisks" | "fleuron" | "dash";
export type PdfPageSize = "a5" | "trade" | "a4";

export interface FrontMatterSettings {
  titlePage: boolean;
  rightsPage: boolean;
  /** A template; absent or blank means the generated rights text. */
  rightsPageText?: string;
  dedication: boolean;
  /** A template; absent or blank means no dedication page. */
  dedicationText?: string;
  /** Only honoured while the universe has a world-map picture. */
  worldMap: boolean;
}

export interface BackMatterSettings {
  glossary: boolean;
  aboutAuthor: boolean;
  /** A template; absent or blank means no about-the-author page. */
  aboutAuthorText?: string;
}

export interface GlossarySettings {
  excludedCategoryIds: string[];
  hidePrivateFields: boolean;
}

export interface TypographySettings {
  /** A body font name; the EPUB reads any name it does not know as Lora. */
  font: string;
  sizePt: number;
  lineHeight: number;
  chapterOpening: ChapterOpening;
  sceneSeparator: SceneSeparatorKey;
}

export interface EpubSettings {
  embedFonts: boolean;
  allowReaderFontChange: boolean;
  includeConnectionMap: boolean;
  /** A beta reader's name; blank means none. */
  watermark?: string;
}

export interface PdfSettings {
  pageSize: PdfPageSize;
  pageNumbers: boolean;
  runningHead: boolean;
}

export interface PublishSettings {
  format: PublishFormat;
  excludedChapterIds: string[];
  /** Book order; chapters not listed follow in `order` sequence. */
  chapterOrder: string[];
  frontMatter: FrontMatterSettings;
  backMatter: BackMatterSettings;
  glossary: GlossarySettings;
  mentions: MentionMode;
  mentionsLinkToGlossary: boolean;
  /** Absent: no table of contents. */
  tocDepth?: TocDepth;
  tocFrontMatter: boolean;
  tocBackMatter: boolean;
  chapterStartsOnNewPage: boolean;
  typography: TypographySettings;
  epub: EpubSettings;
  pdf: PdfSettings;
  fileNameTemplate: string;
  presets?: PublishPreset[];
  activePresetId?: string;
}

/** The settings a preset keeps: everything but the presets themselves. */
export type PresetSettings = Omit<PublishSettings, "presets" | "activePresetId">;

export interface PublishPreset {
  id: string;
  /** Trimmed, never empty. */
  name: string;
  settings: PresetSettings;
}

export const PUBLISH_FORMATS: readonly PublishFormat[] = ["epub", "pdf", "docx", "markdown"];
export const MENTION_MODES: readonly MentionMode[] = ["hybrid", "summaryOnly", "none"];
export const CHAPTER_OPENINGS: readonly ChapterOpening[] = ["dropCap", "smallCaps", "none"];
export const PDF_PAGE_SIZES: readonly PdfPageSize[] = ["a5", "trade", "a4"];
export const SCENE_SEPARATOR_KEYS: readonly SceneSeparatorKey[] = ["asterisks", "fleuron", "dash"];
