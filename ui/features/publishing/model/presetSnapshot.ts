import type { PresetSettings, PublishSettings } from "./PublishSettings";

/** The settings as a preset keeps them: a shallow copy without the presets, so presets never nest. */
export function presetSnapshot(settings: PublishSettings): PresetSettings {
  const { presets: _presets, activePresetId: _activePresetId, ...snapshot } = settings;
  return snapshot;
}
