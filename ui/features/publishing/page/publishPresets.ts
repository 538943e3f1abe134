import { newId } from "../../rich-text/newId";
import { universeStore } from "../../universe/store";
import { getPublishSettings, presetSnapshot, type PublishPreset } from "../model";
import { PublishUiStore } from "./PublishUiStore";

/** Saves the current settings as a new preset, marked active, and closes the name entry; a blank name saves nothing. */
export function addPreset(name: string): void {
  const store = universeStore.getState();
  const trimmed = name.trim();
  if (store.universe === null || trimmed === "") return;
  const settings = getPublishSettings(store.universe);
  const preset: PublishPreset = { id: newId(), name: trimmed, settings: presetSnapshot(settings) };
  store.setPublishSettings({ ...settings, presets: [...(settings.presets ?? []), preset], activePresetId: preset.id });
  PublishUiStore.getState().setPresetDraft(null);
}

/** Makes a preset's settings the current ones, keeping the preset list. */
export function applyPreset(preset: PublishPreset): void {
  const store = universeStore.getState();
  if (store.universe === null) return;
  const presets = getPublishSettings(store.universe).presets ?? [];
  store.setPublishSettings({ ...structuredClone(preset.settings), presets, activePresetId: preset.id });
}
