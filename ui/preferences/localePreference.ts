import type { LanguagePreference } from "../i18n";
import { readStoredValue } from "./preferencesFile";
import { writePreference } from "./preferences";

/** The language picked on the settings page, kept under `locale` in preferences.json. */
export const localePreference: LanguagePreference = {
  // Handed over as stored: the language controller decides what counts as a language.
  load: () => readStoredValue("locale"),
  save: (id) => writePreference("locale", id),
};
