import type { Patch } from "../../universe/withPatch";
import { universeStore } from "../../universe/store";
import { withGroupChange, withSettingsChange, type PublishSettings } from "../model";

type SettingsGroup = "frontMatter" | "backMatter" | "glossary" | "typography" | "epub" | "pdf";

/** How the steps write the settings: top-level keys replaced, or one member of a group changed. */
export interface SettingsWriter {
  change(change: Patch<PublishSettings>): void;
  changeGroup<Group extends SettingsGroup>(group: Group, change: Patch<PublishSettings[Group]>): void;
}

// Written over the settings as stored at the moment of the change, so two writes of one event both count.
function write(changed: (stored: unknown) => PublishSettings): void {
  const { universe } = universeStore.getState();
  if (universe !== null) universeStore.getState().setPublishSettings(changed(universe.publish));
}

export const settingsWriter: SettingsWriter = {
  change: (change) => write((stored) => withSettingsChange(stored, change)),
  changeGroup: (group, change) => write((stored) => withGroupChange(stored, group, change)),
};
