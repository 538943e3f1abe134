import { create } from "zustand";
import type { TextMatch } from "./TextMatch";

/**
 * A view another page asks the shell to show. `focus` puts the keyboard in the view's main field (the
 * chapter's text, the entry's name); `match` marks that stretch of the chapter's text and brings it into view.
 */
export type NavigationRequest =
  | { type: "entity"; id: string; focus?: boolean }
  | { type: "chapter"; id: string; highlightEntityId?: string; match?: TextMatch; focus?: boolean }
  | { type: "book" };

/** A search result to show: its chapter or entity, and where in the chapter's text the match lies. */
export type FoundRecord = { type: "entity"; id: string } | { type: "chapter"; id: string; match?: TextMatch };

/** How a view is asked for: with `focus`, its main field takes the keyboard once it shows. */
export interface RequestOptions {
  focus?: boolean;
}

export interface NavigationRequestState {
  /** The request waiting for the shell; the shell consumes it in the same update that made it. */
  requested: NavigationRequest | null;
  /** The entity whose mention chips are drawn highlighted right now. */
  highlightedEntityId: string | null;
  requestEntity(id: string, options?: RequestOptions): void;
  requestChapter(id: string, highlightEntityId?: string, options?: RequestOptions): void;
  requestFound(found: FoundRecord): void;
  requestBook(): void;
  clearRequest(): void;
  setHighlightedEntity(id: string | null): void;
}

const focused = (options: RequestOptions | undefined) => (options?.focus === true ? { focus: true } : {});

/** How pages ask the shell for another view; only the shell reads `requested`. */
export const NavigationRequestStore = create<NavigationRequestState>()((set) => ({
  requested: null,
  highlightedEntityId: null,
  requestEntity: (id, options) => set({ requested: { type: "entity", id, ...focused(options) } }),
  requestChapter: (id, highlightEntityId, options) =>
    set({
      requested: {
        type: "chapter",
        id,
        ...(highlightEntityId !== undefined && { highlightEntityId }),
        ...focused(options),
      },
    }),
  requestFound: (found) => set({ requested: { ...found, focus: true } }),
  requestBook: () => set({ requested: { type: "book" } }),
  clearRequest: () => set({ requested: null }),
  setHighlightedEntity: (id) => set({ highlightedEntityId: id }),
}));
