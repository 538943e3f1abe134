import { LocaleStore } from "./LocaleStore";
import type { UiDictionary } from "./UiDictionary";

/**
 * For code outside views: the dictionary of this moment, without subscribing.
 * A text built from it keeps the language it was built in.
 */
export function currentDictionary(): UiDictionary {
  return LocaleStore.getState().t;
}
