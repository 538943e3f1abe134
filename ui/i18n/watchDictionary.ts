import { LocaleStore } from "./LocaleStore";
import type { UiDictionary } from "./UiDictionary";

/** For views: the current dictionary, redrawing the view when the language changes. */
export function watchDictionary(): UiDictionary {
  return LocaleStore((state) => state.t);
}
