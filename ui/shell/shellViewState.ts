import type { TextMatch } from "../features/rich-text";
import type { NavigationRequest } from "../frame/NavigationRequestStore";

/** Which main view the shell shows. In memory only: nothing of it survives a reload. */
export interface ShellViewState {
  selectedChapterId: string | null;
  selectedEntityId: string | null;
  selectedTagId: string | null;
  searchOpen: boolean;
  statsOpen: boolean;
  mapOpen: boolean;
  settingsOpen: boolean;
  helpOpen: boolean;
  /** The publishing page. */
  bookOpen: boolean;
  /** The version-history panel beside the chapter or entity shown. */
  historyPanelOpen: boolean;
  /** The entity whose first mention the chapter editor brings into view. */
  highlightEntityId: string | null;
  /** The stretch of the chapter's text the editor marks and brings into view (a search match). */
  revealMatch: TextMatch | null;
  /** The view shown takes the keyboard in its main field: a new chapter's text, a new entry's name, a result. */
  focusMainField: boolean;
  /** Raised each time a chapter is chosen in the sidebar; the editor then scrolls to its top. */
  scrollResetKey: number;
  /** Raised each time the search is asked for; its field then takes the keyboard, even when it already shows. */
  searchFocusKey: number;
  /** What showed before the publishing page opened; it shows again when the page closes. */
  viewBeforeBook: ViewChoice | null;
}

/** Every way a view is chosen. */
export type ShellViewEvent =
  | { type: "openOverview" }
  | { type: "openSearch" }
  | { type: "chapterAdded"; id: string }
  | { type: "resumeChapter"; id: string }
  | { type: "selectChapter"; id: string }
  | { type: "selectEntity"; id: string }
  | { type: "selectTag"; id: string }
  | { type: "entityAdded"; id: string }
  | { type: "openMap" }
  | { type: "openStats" }
  | { type: "openSettings" }
  | { type: "openHelp" }
  | { type: "openBook" }
  | { type: "exportEpub" }
  | { type: "closeBook" }
  | { type: "request"; request: NavigationRequest }
  | { type: "tagPageChapter"; id: string }
  | { type: "tagPageEntity"; id: string }
  | { type: "entityDeleted" }
  | { type: "toggleHistory" }
  | { type: "closeHistory" };

/** The fields that say which view shows. */
export type ViewChoice = Pick<
  ShellViewState,
  | "selectedChapterId"
  | "selectedEntityId"
  | "selectedTagId"
  | "searchOpen"
  | "statsOpen"
  | "mapOpen"
  | "settingsOpen"
  | "helpOpen"
  | "bookOpen"
  | "historyPanelOpen"
  | "focusMainField"
>;

const NOTHING_CHOSEN: ViewChoice = {
  selectedChapterId: null,
  selectedEntityId: null,
  selectedTagId: null,
  searchOpen: false,
  statsOpen: false,
  mapOpen: false,
  settingsOpen: false,
  helpOpen: false,
  bookOpen: false,
  historyPanelOpen: false,
  focusMainField: false,
};

export const INITIAL_SHELL_VIEW: ShellViewState = {
  ...NOTHING_CHOSEN,
  highlightEntityId: null,
  revealMatch: null,
  scrollResetKey: 0,
  searchFocusKey: 0,
  viewBeforeBook: null,
};

const CHOICE_FIELDS = Object.keys(NOTHING_CHOSEN) as (keyof ViewChoice)[];

const viewChoiceOf = (state: ShellViewState) =>
  Object.fromEntries(CHOICE_FIELDS.map((field) => [field, state[field]])) as unknown as ViewChoice;

// The publishing page remembers the view it was opened from, however often it is opened again meanwhile.
const openingBook = <State extends ShellViewState>(before: State, after: State): State => ({
  ...after,
  viewBeforeBook: before.bookOpen ? before.viewBeforeBook : viewChoiceOf(before),
});

// Closing the publishing page shows the view it was opened from again, without the highlight or the match that
// view was once opened at, and leaves the keyboard where it is.
function closingBook<State extends ShellViewState>(state: State): State {
  if (!state.bookOpen) return state;
  const before = { ...(state.viewBeforeBook ?? NOTHING_CHOSEN), bookOpen: false, focusMainField: false };
  return { ...choose(state, before), highlightEntityId: null, revealMatch: null, viewBeforeBook: null };
}

// A view chosen by the user replaces every other one and closes the history panel.
const choose = <State extends ShellViewState>(state: State, chosen: Partial<ShellViewState>): State => ({
  ...state,
  ...NOTHING_CHOSEN,
  ...chosen,
});

// A page's request keeps the help flag and the history panel as they are, so an entity
// followed from a chapter with its history open shows its own history.
const chooseOnRequest = <State extends ShellViewState>(state: State, chosen: Partial<ShellViewState>): State =>
  choose(state, { helpOpen: state.helpOpen, historyPanelOpen: state.historyPanelOpen, ...chosen });

function applyRequest<State extends ShellViewState>(state: State, request: NavigationRequest): State {
  switch (request.type) {
    case "entity":
      return chooseOnRequest(state, { selectedEntityId: request.id, focusMainField: request.focus === true });
    case "chapter":
      return chooseOnRequest(state, {
        selectedChapterId: request.id,
        highlightEntityId: request.highlightEntityId ?? null,
        revealMatch: request.match ?? null,
        focusMainField: request.focus === true,
      });
    case "book":
      return openingBook(state, chooseOnRequest(state, { bookOpen: true }));
  }
}

/** The view state after an event: the shell's transition table. */
export function applyShellViewEvent<State extends ShellViewState>(state: State, event: ShellViewEvent): State {
  switch (event.type) {
    case "openOverview":
      return choose(state, {});
    case "openSearch":
      return choose(state, { searchOpen: true, searchFocusKey: state.searchFocusKey + 1 });
    case "chapterAdded":
    case "resumeChapter":
      return choose(state, { selectedChapterId: event.id, highlightEntityId: null, revealMatch: null, focusMainField: true });
    case "selectChapter":
      return choose(state, {
        selectedChapterId: event.id,
        highlightEntityId: null,
        revealMatch: null,
        scrollResetKey: state.scrollResetKey + 1,
      });
    case "selectEntity":
      return choose(state, { selectedEntityId: event.id });
    case "entityAdded":
      return choose(state, { selectedEntityId: event.id, focusMainField: true });
    case "selectTag":
      return choose(state, { selectedTagId: event.id });
    case "openMap":
      return choose(state, { mapOpen: true });
    case "openStats":
      return choose(state, { statsOpen: true });
    case "openSettings":
      return choose(state, { settingsOpen: true });
    case "openHelp":
      return choose(state, { helpOpen: true });
    case "openBook":
    case "exportEpub":
      return openingBook(state, choose(state, { bookOpen: true }));
    case "closeBook":
      return closingBook(state);
    case "request":
      return applyRequest(state, event.request);
    case "tagPageChapter":
      // The highlight is cleared too: a new chapter editor would otherwise bring a mention of
      // an entity followed long before into view.
      return { ...state, selectedChapterId: event.id, selectedTagId: null, highlightEntityId: null, revealMatch: null };
    case "tagPageEntity":
      return { ...state, selectedEntityId: event.id, selectedTagId: null };
    case "entityDeleted":
      return { ...state, selectedEntityId: null };
    case "toggleHistory":
      return { ...state, historyPanelOpen: !state.historyPanelOpen };
    case "closeHistory":
      return { ...state, historyPanelOpen: false };
  }
}
