import { useCallback, useEffect } from "react";
import { detectLocale } from "./detectLocale";
import { readLocalePreference, type LanguagePreference } from "./LanguagePreference";
import type { LanguageId } from "./languages";
import { LocaleStore } from "./LocaleStore";

/** The stored language when there is one, else the web view's. */
export function resolveLocale(stored: LanguageId | undefined): LanguageId {
  return stored ?? detectLocale();
}

/**
 * The boot choice: the stored language, else the detected one. An unreadable preference
 * counts as none, silently; the detected language is never stored.
 */
export async function applyStartupLocale(preference: LanguagePreference): Promise<void> {
  const stored = await readLocalePreference(preference).catch(() => undefined);
  LocaleStore.getState().setLocale(resolveLocale(stored));
}

/** Switches the interface at once, then stores the pick without waiting for it. */
export function changeLocale(preference: LanguagePreference, id: LanguageId): void {
  LocaleStore.getState().setLocale(id);
  const store = async () => preference.save(id);
  store().catch((error: unknown) => console.warn("Não foi possível salvar o idioma:", error));
}

export interface LanguageSetting {
  locale: LanguageId;
  changeLocale(id: LanguageId): void;
}

/**
 * The language controller of the shell's root view: resolves the language once when the
 * view is created, then follows the store and changes the language on request.
 */
export function languageSetting(preference: LanguagePreference): LanguageSetting {
  const locale = LocaleStore((state) => state.locale);
  useEffect(() => {
    // Once per run: a later preference object only changes where picks are stored.
    void applyStartupLocale(preference);
  }, []);
  const change = useCallback((id: LanguageId) => changeLocale(preference, id), [preference]);
  return { locale, changeLocale: change };
}
