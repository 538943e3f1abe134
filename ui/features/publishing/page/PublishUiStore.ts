import { create } from "zustand";
import type { PublishSection } from "../model";

export interface PublishUiState {
  /** The step the page shows. */
  section: PublishSection;
  /** Id of the cover layer selected in the designer; it may name a layer that no longer exists. */
  selectedLayer: string;
  /** The name being typed for a new preset in the rail; null while no name entry is open. */
  presetDraft: string | null;
  /**
   * An export started from the page runs. Only what shows it reads it, so its start and end redraw the
   * export footer alone.
   */
  exporting: boolean;
  setSection(section: PublishSection): void;
  setSelectedLayer(id: string): void;
  setPresetDraft(draft: string | null): void;
  setExporting(exporting: boolean): void;
}

/** Interface state of the publishing view, kept for the whole run and never in a document. */
export const PublishUiStore = create<PublishUiState>()((set) => ({
  section: "metadata",
  selectedLayer: "title",
  presetDraft: null,
  exporting: false,
  setSection: (section) => set({ section }),
  setSelectedLayer: (id) => set({ selectedLayer: id }),
  setPresetDraft: (draft) => set({ presetDraft: draft }),
  setExporting: (exporting) => set({ exporting }),
}));
