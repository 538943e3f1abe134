import { create } from "zustand";

export interface PublishUiState {
  /** Id of the cover layer selected in the designer; it may name a layer that no longer exists. */
  selectedLayer: string;
  setSelectedLayer(id: string): void;
}

/** Interface state of the publishing view, kept for the whole run and never in a document. */
export const PublishUiStore = create<PublishUiState>()((set) => ({
  selectedLayer: "title",
  setSelectedLayer: (id) => set({ selectedLayer: id }),
}));
