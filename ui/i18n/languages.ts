/** Id of an interface language. */
export type LanguageId = "pt" | "en";

export interface Language {
  readonly id: LanguageId;
  /** The language's own name, shown the same in both interface languages. */
  readonly label: string;
}

/** The interface languages offered, in the order the settings page shows them. */
export const LANGUAGES: readonly Language[] = [
  { id: "pt", label: "Português" },
  { id: "en", label: "English" },
];

export function isLanguageId(value: unknown): value is LanguageId {
  return LANGUAGES.some((language) => language.id === value);
}
