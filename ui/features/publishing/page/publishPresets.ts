import { askConfirm } from "../../../frame/askConfirm";
import { currentDictionary } from "../../../i18n";
import { newId } from "../../rich-text/newId";
import { universeStore } from "../../universe/store";
import { getPublishSettings, presetSnapshot, type PublishPreset, type PublishSettings } from "../model";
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
  const presets = getPublishSettings(store.universe).presets ?? [];
  store.setPublishSettings({ ...structuredClone(preset.settings), presets, activePresetId: preset.id });
}
