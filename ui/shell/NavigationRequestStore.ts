import { create } from "zustand";

/** A view another page asks the shell to show. */
export type NavigationRequest =
  | { type: "entity"; id: string }
  | { type: "chapter"; id: string; highlightEntityId?: string }
  | { type: "book" };

export interface NavigationRequestState {
  /** The request waiting for the shell; the shell consumes it in the same update that made it. */
  requested: NavigationRequest | null;
  /** The entity whose mention chips are drawn highlighted right now. */
  highlightedEntityId: string | null;
  requestEntity(id: string): void;
  requestChapter(id: string, highlightEntityId?: string): void;
  requestBook(): void;
  clearRequest(): void;
  setHighlightedEntity(id: string | null): void;
}

/** How pages ask the shell for another view; only the shell reads `requested`. */
export const NavigationRequestStore = create<NavigationRequestState>()((set) => ({
  requested: null,
  highlightedEntityId: null,
  requestEntity: (id) => set({ requested: { type: "entity", id } }),
  requestChapter: (id, highlightEntityId) =>
    set({
      requested: highlightEntityId === undefined ? { type: "chapter", id } : { type: "chapter", id, highlightEntityId },
    }),
  requestBook: () => set({ requested: { type: "book" } }),
  clearRequest: () => set({ requested: null }),
  setHighlightedEntity: (id) => set({ highlightedEntityId: id }),
}));
