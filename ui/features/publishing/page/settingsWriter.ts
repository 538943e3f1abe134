import type { Patch } from "../../universe/withPatch";
import { universeStore } from "../../universe/store";
import { getPdfSettings } from "../writers";
import { getPublishSettings, withGroupChange, withSettingsChange, type PublishSettings } from "../model";

type SettingsGroup = "frontMatter" | "backMatter" | "glossary" | "typography" | "epub" | "pdf";

/** How the steps write the settings: top-level keys replaced, or one group written whole with a member changed. */
export interface SettingsWriter {
  change(change: Patch<PublishSettings>): void;
  changeGroup<Group extends SettingsGroup>(group: Group, change: Patch<PublishSettings[Group]>): void;
}

// Read at the moment of the change, so two writes of one event both count; the first write stores the
// whole defaults with it, the PDF group with its own defaults.
function currentSettings(): PublishSettings | null {
  const { universe } = universeStore.getState();
  if (universe === null) return null;
  const settings = getPublishSettings(universe);
  return { ...settings, pdf: getPdfSettings(settings) };
}

export const settingsWriter: SettingsWriter = {
  change(change) {
    const settings = currentSettings();
    if (settings !== null) universeStore.getState().setPublishSettings(withSettingsChange(settings, change));
  },
  changeGroup(group, change) {
    const settings = currentSettings();
    if (settings !== null) universeStore.getState().setPublishSettings(withGroupChange(settings, group, change));
  },
};
