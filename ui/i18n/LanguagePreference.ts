import { isLanguageId, type LanguageId } from "./languages";

/** Where the language the user picked is kept between runs (the `locale` preference). */
export interface LanguagePreference {
  /** The stored value as it was found, or undefined when nothing is stored. */
  load(): Promise<unknown>;
  /** Stores the picked language durably. */
  save(id: LanguageId): Promise<void>;
}

/** The stored language when it is exactly a language id; anything else counts as none. */
export async function readLocalePreference(preference: LanguagePreference): Promise<LanguageId | undefined> {
  const stored = await preference.load();
  return isLanguageId(stored) ? stored : undefined;
}
