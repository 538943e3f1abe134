import { defaultPublishSettings } from "../defaultPublishSettings";
import {
  CHAPTER_OPENINGS,
  MENTION_MODES,
  PDF_PAGE_SIZES,
  PUBLISH_FORMATS,
  SCENE_SEPARATOR_KEYS,
  type PresetSettings,
  type PublishPreset,
  type PublishSettings,
} from "../PublishSettings";

// Settings come from document files that may be hand-edited or written by another program, so each group
// and each key is read on its own: a missing or wrongly typed value reads as its default, and no writer or
// view ever meets a settings record without the shape it expects. Well-formed settings read back unchanged.
// Keys this version does not know (written by a later one, or by another program) are carried through as they
// stand, at every level, so the next write of the settings keeps them.

/** Answers the stored value when it has the right shape, else undefined. */
type ValueReader = (stored: unknown) => unknown;

type FieldRule =
  /** A missing optional key stays missing; a wrongly typed one reads as the default (when there is one). */
  | { read: ValueReader; optional?: boolean }
  /** A group read key by key over the default group; a group that is not a record reads as the default. */
  | { group: Schema };

type Schema = Record<string, FieldRule>;

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

const flag: FieldRule = { read: (value) => (typeof value === "boolean" ? value : undefined) };
const text: FieldRule = { read: (value) => (typeof value === "string" ? value : undefined) };
const optionalText: FieldRule = { ...text, optional: true };
// A number outside the range the page offers reads as the nearest end of it: that is the value every writer,
// the preview and the page's label then use.
const numberWithin = (min: number, max: number): FieldRule => ({
  read: (value) => (typeof value === "number" && Number.isFinite(value) ? Math.min(max, Math.max(min, value)) : undefined),
});
const textList: FieldRule = {
  read: (value) => (Array.isArray(value) ? value.filter((item) => typeof item === "string") : undefined),
};

function oneOf(allowed: readonly unknown[], optional = false): FieldRule {
  return { read: (value) => (allowed.includes(value) ? value : undefined), optional };
}

function group(schema: Schema): FieldRule {
  return { group: schema };
}

const SETTINGS_SCHEMA: Schema = {
  format: oneOf(PUBLISH_FORMATS),
  excludedChapterIds: textList,
  chapterOrder: textList,
  frontMatter: group({
    titlePage: flag,
    rightsPage: flag,
    rightsPageText: optionalText,
    dedication: flag,
    dedicationText: optionalText,
    worldMap: flag,
  }),
  backMatter: group({ glossary: flag, aboutAuthor: flag, aboutAuthorText: optionalText }),
  glossary: group({ excludedCategoryIds: textList, hidePrivateFields: flag }),
  mentions: oneOf(MENTION_MODES),
  mentionsLinkToGlossary: flag,
  tocDepth: oneOf([1, 2], true),
  tocFrontMatter: flag,
  tocBackMatter: flag,
  chapterStartsOnNewPage: flag,
  typography: group({
    font: text,
    sizePt: numberWithin(8, 16),
    lineHeight: numberWithin(1.1, 2),
    chapterOpening: oneOf(CHAPTER_OPENINGS),
    sceneSeparator: oneOf(SCENE_SEPARATOR_KEYS),
  }),
  epub: group({ embedFonts: flag, allowReaderFontChange: flag, includeConnectionMap: flag, watermark: optionalText }),
  pdf: group({ pageSize: oneOf(PDF_PAGE_SIZES), pageNumbers: flag, runningHead: flag }),
  fileNameTemplate: text,
};

function readRecord(
  schema: Schema,
  stored: Record<string, unknown>,
  defaults: Record<string, unknown>,
  readElsewhere: readonly string[] = [],
) {
  const read: Record<string, unknown> = {};
  for (const [key, value] of Object.entries(stored)) {
    if (!Object.hasOwn(schema, key) && !readElsewhere.includes(key)) read[key] = value;
  }
  for (const [key, rule] of Object.entries(schema)) {
    const value = stored[key];
    const fallback = defaults[key];
    let chosen: unknown;
    if ("group" in rule) {
      chosen = isRecord(value) ? readRecord(rule.group, value, fallback as Record<string, unknown>) : fallback;
    } else {
      if (value === undefined && rule.optional) continue;
      chosen = rule.read(value) ?? fallback;
    }
    if (chosen !== undefined) read[key] = chosen;
  }
  return read;
}

const READ_BESIDE_SCHEMA = ["presets", "activePresetId"];

function readPresetSettings(stored: Record<string, unknown>): PresetSettings {
  return readRecord(SETTINGS_SCHEMA, stored, { ...defaultPublishSettings() }, READ_BESIDE_SCHEMA) as unknown as PresetSettings;
}

function readPresets(stored: unknown): PublishPreset[] | undefined {
  if (!Array.isArray(stored)) return undefined;
  return stored
    .filter((preset): preset is Record<string, unknown> => isRecord(preset))
    .filter((preset) => typeof preset.id === "string" && typeof preset.name === "string" && isRecord(preset.settings))
    .map((preset) => ({
      ...preset,
      id: preset.id as string,
      name: preset.name as string,
      settings: readPresetSettings(preset.settings as Record<string, unknown>),
    }));
}

/**
 * The settings of a stored `publish` value: every group and key of the defaults, each taken from the stored
 * value when it is well typed. Optional keys missing from the stored value stay missing (a removed table of
 * contents stays removed); presets that are not records with an id, a name and settings are left out.
 */
export function readPublishSettings(stored: unknown): PublishSettings {
  if (!isRecord(stored)) return defaultPublishSettings();
  const settings = readPresetSettings(stored) as PublishSettings;
  const presets = readPresets(stored.presets);
  if (presets) settings.presets = presets;
  if (typeof stored.activePresetId === "string") settings.activePresetId = stored.activePresetId;
  return settings;
}
