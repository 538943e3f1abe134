export type {
  Contributor,
  ContributorRole,
  RightsLicense,
  UniverseMetadata,
  WorldMapImage,
} from "../../universe/bookRecords";
export { BODY_FONTS, FONT_STACKS, fontStack, normalizeBodyFont, type BodyFont } from "./bodyFonts";
export { bookIdentifier } from "./bookIdentifier";
export { withGroupChange, withSettingsChange } from "./changedSettings";
export {
  isChapterIncluded,
  isChapterReviewed,
  listIncludedChapters,
  moveChapter,
  orderedChapters,
  reviewedOnlyExclusions,
} from "./chapterSelection";
export { cutText } from "../../../frame/cutText";
export { defaultPdfSettings, defaultPublishSettings } from "./defaultPublishSettings";
export { defaultRightsText } from "./defaultRightsText";
export { draftSynopsis } from "./draftSynopsis";
export {
  EMBEDDABLE_FONTS,
  embeddableFontFiles,
  isEmbeddableFont,
  loadEmbeddedFonts,
  type EmbeddableFontFile,
} from "./embeddableFonts";
export type { EpubResource } from "./EpubResource";
export { EXPORT_EXTENSIONS, exportFileName, sanitizeExportName } from "./exportFileName";
export { buildExportSummary, formatEstimatedSize, frontMatterPageCount, type ExportSummary } from "./exportSummary";
export { getPublishSettings } from "./getPublishSettings";
export { collectMentionedEntityIds, glossaryCountsByCategory, glossaryEntities } from "./glossaryEntities";
export { presetSnapshot } from "./presetSnapshot";
export { publishRailStates, type PublishSection, type RailState } from "./publishRailStates";
export { BYTES_PER_WORD, SIZE_OVERHEAD_BYTES, SYNOPSIS_MAX_LENGTH, WORDS_PER_PAGE } from "./publishLimits";
export {
  CHAPTER_OPENINGS,
  MENTION_MODES,
  PDF_PAGE_SIZES,
  PUBLISH_FORMATS,
  type BackMatterSettings,
  type ChapterOpening,
  type EpubSettings,
  type FrontMatterSettings,
  type GlossarySettings,
  type MentionMode,
  type PdfPageSize,
  type PdfSettings,
  type PresetSettings,
  type PublishFormat,
  type PublishPreset,
  type PublishSettings,
  type SceneSeparatorKey,
  type TocDepth,
  type TypographySettings,
} from "./PublishSettings";
export { readerPlainText } from "./readerPlainText";
export { readPublishSettings } from "./readPublishSettings";
export { RIGHTS_LICENSES, rightsLicenseOf } from "./rightsLicenses";
export { SCENE_SEPARATOR_KEYS, SCENE_SEPARATORS } from "./sceneSeparators";
export { buildTemplateVariables, fillTemplate, type TemplateVariables } from "./templateVariables";
export { validateForEpub, type ValidationCheck, type ValidationKey, type ValidationLevel } from "./validateForEpub";
