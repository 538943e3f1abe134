import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { LocaleStore } from "../../i18n";
import { ProjectMenu, type ProjectMenuActions } from "./ProjectMenu";

beforeEach(() => LocaleStore.getState().setLocale("en"));
afterEach(cleanup);

const ACTIONS: ProjectMenuActions = {
  onNew: vi.fn(),
  onOpen: vi.fn(),
  onSave: vi.fn(),
  onSaveAs: vi.fn(),
  onDuplicate: vi.fn(),
  onExportEpub: vi.fn(),
  onOpenHelp: vi.fn(),
  onDelete: vi.fn(),
};

const CLOSINGS: [string, () => void][] = [
  ["Escape", () => fireEvent.keyDown(window, { key: "Escape" })],
  ["a click beside it", () => fireEvent.click(document.querySelector(".project-menu-scrim")!)],
  ["an entry chosen", () => fireEvent.click(screen.getByRole("menuitem", { name: "Help" }))],
];

describe("ProjectMenu", () => {
  it.each(CLOSINGS)("gives the focus back to its button when closed by %s", (_, closeMenu) => {
    render(<ProjectMenu {...ACTIONS} />);
    const button = screen.getByRole("button", { name: "Project menu" });
    fireEvent.click(button);
    screen.getByRole("menuitem", { name: "Help" }).focus();
    closeMenu();
    expect(screen.queryByRole("menu")).toBeNull();
    expect(document.activeElement).toBe(button);
  });

  it.each<[string, string[], string]>([
    ["nothing: the first entry", [], "New world"],
    ["ArrowDown", ["ArrowDown"], "Open…"],
    ["ArrowUp from the first entry, round to the last", ["ArrowUp"], "Delete world"],
    ["ArrowDown from the last entry, round to the first", ["End", "ArrowDown"], "New world"],
    ["End, then Home", ["End", "Home"], "New world"],
    ["End, then ArrowUp", ["End", "ArrowUp"], "Help"],
  ])("opened, puts the keyboard on its entries; after %s it is on %s", (_, keys, entry) => {
    render(<ProjectMenu {...ACTIONS} />);
    fireEvent.click(screen.getByRole("button", { name: "Project menu" }));
    for (const key of keys) fireEvent.keyDown(document.activeElement!, { key });
    expect(document.activeElement).toBe(screen.getByRole("menuitem", { name: entry }));
  });

  it("takes Escape for itself, so that nothing behind the menu closes with it", () => {
    render(<ProjectMenu {...ACTIONS} />);
    fireEvent.click(screen.getByRole("button", { name: "Project menu" }));
    const escape = new KeyboardEvent("keydown", { key: "Escape", cancelable: true });
    window.dispatchEvent(escape);
    expect(escape.defaultPrevented).toBe(true);
  });
});
