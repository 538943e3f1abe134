import { askConfirm } from "../../../frame/askConfirm";
import { currentDictionary } from "../../../i18n";
import { newId } from "../../rich-text/newId";
import { universeStore } from "../../universe/store";
import { defaultPublishSettings } from "../../universe/defaultPublishSettings";
import type { Universe } from "../../universe/model";
import { isRecord } from "../../universe/read/storedValues";
import type { Patch } from "../../universe/withPatch";
import {
  getPublishSettings,
  presetSnapshot,
  withSettingsChange,
  type PresetSettings,
  type PublishPreset,
  type PublishSettings,
} from "../model";
import { PublishUiStore } from "./PublishUiStore";

// The presets as stored, those this version cannot read among them, to be written back with a change.
function storedPresets(universe: Universe): unknown[] {
  const stored = universe.publish as unknown;
  if (isRecord(stored) && Array.isArray(stored.presets)) return stored.presets;
  return getPublishSettings(universe).presets ?? [];
}

/** Saves the current settings as a new preset, marked active, and closes the name entry; a blank name saves nothing. */
export function addPreset(name: string): void {
  const store = universeStore.getState();
  const trimmed = name.trim();
  if (store.universe === null || trimmed === "") return;
  const preset: PublishPreset = { id: newId(), name: trimmed, settings: presetSnapshot(getPublishSettings(store.universe)) };
  const presets = [...storedPresets(store.universe), preset] as PublishPreset[];
  store.setPublishSettings(withSettingsChange(store.universe.publish, { presets, activePresetId: preset.id }));
  PublishUiStore.getState().setPresetDraft(null);
}

// Every setting a preset keeps: applying one writes each of them, and removes those the preset has not.
const SETTING_KEYS = Object.keys(defaultPublishSettings()) as (keyof PresetSettings)[];

// The texts a writer types on the content step, which a preset puts back as they were saved with it.
const PRESET_TEXTS = [
  { read: (settings: PublishSettings) => settings.frontMatter.rightsPageText, name: "rightsPage" },
  { read: (settings: PublishSettings) => settings.frontMatter.dedicationText, name: "dedication" },
  { read: (settings: PublishSettings) => settings.backMatter.aboutAuthorText, name: "aboutAuthor" },
] as const;

/** The names of the texts written now that applying `preset` would replace with other ones. */
function replacedTexts(current: PublishSettings, preset: PublishPreset): string[] {
  const t = currentDictionary().publish;
  const names = { ...t.frontMatter, ...t.backMatter };
  return PRESET_TEXTS.filter(({ read }) => {
    const written = read(current) ?? "";
    return written.trim() !== "" && written !== (read(preset.settings) ?? "");
  }).map(({ name }) => names[name]);
}

/**
 * Makes a preset's settings the current ones, keeping the preset list. When that would replace a text the
 * writer has written since with another, it asks first; no (or Escape) leaves every setting as it is.
 */
export async function applyPreset(preset: PublishPreset): Promise<void> {
  const before = universeStore.getState().universe;
  if (before === null) return;
  const replaced = replacedTexts(getPublishSettings(before), preset);
  if (replaced.length > 0) {
    const t = currentDictionary().publish;
    const body = t.presetTextsBody(preset.name, replaced.join(", "));
    const yes = await askConfirm(body, { title: t.presetTextsTitle, kind: "warning", confirmLabel: t.presetTextsConfirm });
    if (!yes) return;
  }
  const store = universeStore.getState();
  // The question may have been open while the document was closed or another one opened.
  if (store.universe === null || store.universe.id !== before.id) return;
  const settings = structuredClone(preset.settings);
  const change = Object.fromEntries(SETTING_KEYS.map((key) => [key, settings[key]])) as Patch<PresetSettings>;
  const presets = storedPresets(store.universe) as PublishPreset[];
  store.setPublishSettings(
    withSettingsChange(store.universe.publish, { ...change, ...settings, presets, activePresetId: preset.id }),
  );
}
