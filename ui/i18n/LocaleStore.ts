import { create } from "zustand";
import { en } from "./en";
import type { LanguageId } from "./languages";
import { ptBR } from "./ptBR";
import type { UiDictionary } from "./UiDictionary";

const DICTIONARIES: Record<LanguageId, UiDictionary> = { pt: ptBR, en };

export interface LocaleState {
  /** The interface language; Portuguese until the boot choice arrives. */
  locale: LanguageId;
  /** The dictionary of `locale`. */
  t: UiDictionary;
  /** Switches language and dictionary in one change. */
  setLocale(id: LanguageId): void;
}

/** The interface language and its dictionary. */
export const LocaleStore = create<LocaleState>()((set) => ({
  locale: "pt",
  t: ptBR,
  setLocale: (id) => set({ locale: id, t: DICTIONARIES[id] }),
}));
