import { describe, expect, it } from "vitest";
import { applyShellViewEvent, INITIAL_SHELL_VIEW, type ShellViewEvent, type ShellViewState } from "./shellViewState";

// Columns of the transition table: "=" unchanged, "!" flipped, anything else the value after the event.
type Cell = "=" | "!" | string | boolean | null;
const MATCH = { start: 120, end: 124 };
type Row = [
  name: string,
  event: ShellViewEvent,
  chapter: Cell,
  entity: Cell,
  tag: Cell,
  search: Cell,
  stats: Cell,
  map: Cell,
  settings: Cell,
  help: Cell,
  book: Cell,
  history: Cell,
  highlight: Cell,
  reveal: Cell | { start: number; end: number },
  focus: Cell,
  // The counter the event raises: the editor's scroll reset or the search field's focus.
  raised: "=" | "scroll+1" | "search+1",
];

const X = false; // clear
const O = true; // set

// biome-ignore format: a table of one event a row, its columns in the order of the header above
const TABLE: Row[] = [
  ["1 overview", { type: "openOverview" }, null, null, null, X, X, X, X, X, X, X, "=", "=", X, "="],
  ["2 search", { type: "openSearch" }, null, null, null, O, X, X, X, X, X, X, "=", "=", X, "search+1"],
  ["3 new chapter", { type: "chapterAdded", id: "c9" }, "c9", null, null, X, X, X, X, X, X, X, null, null, O, "="],
  ["4 sidebar chapter", { type: "selectChapter", id: "c9" }, "c9", null, null, X, X, X, X, X, X, X, null, null, X, "scroll+1"],
  ["5 sidebar entity", { type: "selectEntity", id: "e9" }, null, "e9", null, X, X, X, X, X, X, X, "=", "=", X, "="],
  ["6 sidebar tag", { type: "selectTag", id: "t9" }, null, null, "t9", X, X, X, X, X, X, X, "=", "=", X, "="],
  ["7 new entity", { type: "entityAdded", id: "e9" }, null, "e9", null, X, X, X, X, X, X, X, "=", "=", O, "="],
  ["8 map", { type: "openMap" }, null, null, null, X, X, O, X, X, X, X, "=", "=", X, "="],
  ["9 stats", { type: "openStats" }, null, null, null, X, O, X, X, X, X, X, "=", "=", X, "="],
  ["10 settings", { type: "openSettings" }, null, null, null, X, X, X, O, X, X, X, "=", "=", X, "="],
  ["11 help", { type: "openHelp" }, null, null, null, X, X, X, X, O, X, X, "=", "=", X, "="],
  ["12 publish", { type: "openBook" }, null, null, null, X, X, X, X, X, O, X, "=", "=", X, "="],
  ["13 publish from the menu", { type: "exportEpub" }, null, null, null, X, X, X, X, X, O, X, "=", "=", X, "="],
  [
    "14 request entity",
    { type: "request", request: { type: "entity", id: "e9" } },
    null, "e9", null, X, X, X, X, "=", X, "=", "=", "=", X, "=",
  ],
  [
    "15 request chapter with a highlight",
    { type: "request", request: { type: "chapter", id: "c9", highlightEntityId: "e9" } },
    "c9", null, null, X, X, X, X, "=", X, "=", "e9", null, X, "=",
  ],
  [
    "15 request chapter without a highlight",
    { type: "request", request: { type: "chapter", id: "c9" } },
    "c9", null, null, X, X, X, X, "=", X, "=", null, null, X, "=",
  ],
  [
    "16 request book",
    { type: "request", request: { type: "book" } },
    null, null, null, X, X, X, X, "=", O, "=", "=", "=", X, "=",
  ],
  // The highlight is cleared too, unlike the table's blank: a stale one would scroll the new chapter.
  ["17 tag page chapter", { type: "tagPageChapter", id: "c9" }, "c9", "=", null, "=", "=", "=", "=", "=", "=", "=", null, null, "=", "="],
  ["18 tag page entity", { type: "tagPageEntity", id: "e9" }, "=", "e9", null, "=", "=", "=", "=", "=", "=", "=", "=", "=", "=", "="],
  ["19 entity deleted", { type: "entityDeleted" }, "=", null, "=", "=", "=", "=", "=", "=", "=", "=", "=", "=", "=", "="],
  ["20 history button", { type: "toggleHistory" }, "=", "=", "=", "=", "=", "=", "=", "=", "=", "!", "=", "=", "=", "="],
  ["21 history closed", { type: "closeHistory" }, "=", "=", "=", "=", "=", "=", "=", "=", "=", X, "=", "=", "=", "="],
  [
    "22 request a found chapter",
    { type: "request", request: { type: "chapter", id: "c9", match: MATCH, focus: true } },
    "c9", null, null, X, X, X, X, "=", X, "=", null, MATCH, O, "=",
  ],
  [
    "23 request a found entity",
    { type: "request", request: { type: "entity", id: "e9", focus: true } },
    null, "e9", null, X, X, X, X, "=", X, "=", "=", "=", O, "=",
  ],
];

// Every field set, and every field clear: a blank cell must hold either way.
const EVERYTHING_SET: ShellViewState = {
  selectedChapterId: "c1",
  selectedEntityId: "e1",
  selectedTagId: "t1",
  searchOpen: true,
  statsOpen: true,
  mapOpen: true,
  settingsOpen: true,
  helpOpen: true,
  bookOpen: true,
  historyPanelOpen: true,
  highlightEntityId: "e1",
  revealMatch: { start: 1, end: 3 },
  focusMainField: true,
  scrollResetKey: 4,
  searchFocusKey: 2,
  viewBeforeBook: null,
};

const FIELDS = [
  "selectedChapterId",
  "selectedEntityId",
  "selectedTagId",
  "searchOpen",
  "statsOpen",
  "mapOpen",
  "settingsOpen",
  "helpOpen",
  "bookOpen",
  "historyPanelOpen",
  "highlightEntityId",
  "revealMatch",
  "focusMainField",
] as const;

function expected(before: ShellViewState, row: Row): ShellViewState {
  const cells = row.slice(2, 15) as Cell[];
  const after: Record<string, unknown> = { ...before };
  FIELDS.forEach((field, index) => {
    const cell = cells[index];
    if (cell === "!") after[field] = !before[field];
    else if (cell !== "=") after[field] = cell;
  });
  after.scrollResetKey = before.scrollResetKey + (row[15] === "scroll+1" ? 1 : 0);
  after.searchFocusKey = before.searchFocusKey + (row[15] === "search+1" ? 1 : 0);
  return after as unknown as ShellViewState;
}

// The view the publishing page remembers is no column of the table: its own cases follow.
const withoutViewBeforeBook = ({ viewBeforeBook: _, ...state }: ShellViewState) => state;

describe("applyShellViewEvent", () => {
  it.each(TABLE)("row %s", (...row) => {
    const [, event] = row;
    for (const before of [EVERYTHING_SET, INITIAL_SHELL_VIEW]) {
      expect(withoutViewBeforeBook(applyShellViewEvent(before, event))).toEqual(withoutViewBeforeBook(expected(before, row)));
    }
  });

  const afterEvents = (events: ShellViewEvent[], from: ShellViewState = INITIAL_SHELL_VIEW) =>
    events.reduce(applyShellViewEvent, from);
  const CLOSE_BOOK: ShellViewEvent = { type: "closeBook" };

  it.each<[string, ShellViewEvent[], ShellViewEvent[], Partial<ShellViewState>]>([
    [
      "a chapter with its history, without the highlight it was opened at",
      [{ type: "request", request: { type: "chapter", id: "c1", highlightEntityId: "e1" } }, { type: "toggleHistory" }],
      [{ type: "openBook" }],
      { selectedChapterId: "c1", historyPanelOpen: true, highlightEntityId: null },
    ],
    [
      "the search, though the page was opened again on another step",
      [{ type: "openSearch" }],
      [{ type: "openBook" }, { type: "exportEpub" }],
      { searchOpen: true },
    ],
    [
      "an entry, left for a page's book request",
      [{ type: "selectEntity", id: "e1" }],
      [{ type: "request", request: { type: "book" } }],
      { selectedEntityId: "e1" },
    ],
    ["the overview", [], [{ type: "openBook" }], { selectedChapterId: null, searchOpen: false }],
  ])("closing the publishing page shows again what it was opened from: %s", (_, toView, toBook, shown) => {
    const before = afterEvents(toView);
    const closed = afterEvents([...toBook, CLOSE_BOOK], before);
    expect(closed).toMatchObject(shown);
    expect(closed).toEqual({ ...before, highlightEntityId: null, revealMatch: null, focusMainField: false });
  });

  it("closing the publishing page while it is not open changes nothing", () => {
    const state = afterEvents([{ type: "openStats" }]);
    expect(applyShellViewEvent(state, { type: "closeBook" })).toBe(state);
  });

  it("keeps the other fields of the state it is given", () => {
    const state = { ...INITIAL_SHELL_VIEW, consent: true, closing: true };
    expect(applyShellViewEvent(state, { type: "openStats" })).toMatchObject({ consent: true, closing: true, statsOpen: true });
  });
});
