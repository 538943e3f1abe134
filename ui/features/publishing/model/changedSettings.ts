import { withPatch, type Patch } from "../../universe/withPatch";
import type { PublishSettings } from "./PublishSettings";

type SettingsGroup = "frontMatter" | "backMatter" | "glossary" | "typography" | "epub" | "pdf";

/** The settings with top-level keys replaced; a key given no value is removed (no table of contents). */
export function withSettingsChange(settings: PublishSettings, change: Patch<PublishSettings>): PublishSettings {
  return withPatch(settings, change);
}

/** The settings with one group copied and its given fields replaced (a field given no value is removed). */
export function withGroupChange<Group extends SettingsGroup>(
  settings: PublishSettings,
  groupKey: Group,
  change: Patch<PublishSettings[Group]>,
): PublishSettings {
  return { ...settings, [groupKey]: withPatch(settings[groupKey], change as never) };
}
