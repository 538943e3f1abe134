export { currentDictionary } from "./currentDictionary";
export { groupDigits } from "./groupDigits";
export type { LanguagePreference } from "./LanguagePreference";
export { LANGUAGES, type Language, type LanguageId } from "./languages";
export { languageSetting, type LanguageSetting } from "./languageSetting";
export { LocaleStore, type LocaleState } from "./LocaleStore";
export type { OnboardingStep, OnboardingStepId, UiDictionary } from "./UiDictionary";
export { watchDictionary } from "./watchDictionary";
