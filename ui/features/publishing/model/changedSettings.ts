import { defaultPdfSettings } from "../../universe/defaultPublishSettings";
import { readPublishSettings } from "../../universe/read/readPublishSettings";
import { isRecord } from "../../universe/read/storedValues";
import { withPatch, type Patch } from "../../universe/withPatch";
import type { PublishSettings } from "./PublishSettings";

type SettingsGroup = "frontMatter" | "backMatter" | "glossary" | "typography" | "epub" | "pdf";

// A change is written over the settings as they are stored, so that every value this version cannot read (a page
// size of a later version, presets of another shape) stays as it was. Settings that are not stored yet, or not
// as a record, start as the complete settings read from them, the PDF group with its own defaults.
function storedBase(stored: unknown): PublishSettings {
  if (isRecord(stored)) return stored as unknown as PublishSettings;
  const settings = readPublishSettings(stored);
  return { ...settings, pdf: settings.pdf ?? defaultPdfSettings() };
}

/** The stored settings with top-level keys replaced; a key given no value is removed (no table of contents). */
export function withSettingsChange(stored: unknown, change: Patch<PublishSettings>): PublishSettings {
  return withPatch(storedBase(stored), change);
}

/**
 * The stored settings with the given fields of one group replaced (a field given no value is removed); a group
 * that is not stored as a record starts as the group read from the settings.
 */
export function withGroupChange<Group extends SettingsGroup>(
  stored: unknown,
  groupKey: Group,
  change: Patch<PublishSettings[Group]>,
): PublishSettings {
  const base = storedBase(stored);
  const group: unknown = base[groupKey];
  const read = readPublishSettings(base)[groupKey] ?? (groupKey === "pdf" ? defaultPdfSettings() : undefined);
  const storedGroup = (isRecord(group) ? group : read) as PublishSettings[Group];
  return { ...base, [groupKey]: withPatch(storedGroup, change as never) };
}
