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
    ["it opens on the first entry", [], "New world"],
    ["ArrowDown goes to the next", ["ArrowDown"], "Open…"],
    ["ArrowUp on the first goes round to the last", ["ArrowUp"], "Delete world"],
    ["ArrowDown on the last goes round to the first", ["End", "ArrowDown"], "New world"],
    ["Home goes to the first", ["End", "Home"], "New world"],
    ["End goes to the last, ArrowUp back from it", ["End", "ArrowUp"], "Help"],
  ])("moves the keyboard among its entries: %s", (_, keys, entry) => {
    render(<ProjectMenu {...ACTIONS} />);
    fireEvent.click(screen.getByRole("button", { name: "Project menu" }));
    for (const key of keys) fireEvent.keyDown(document.activeElement!, { key });
    expect(document.activeElement).toBe(screen.getByRole("menuitem", { name: entry }));
  });

  it("takes Escape for itself, so that nothing behind the menu closes with it", () => {
    render(<ProjectMenu {...ACTIONS} />);
    fireEvent.click(screen.getByRole("button", { name: "Project menu" }));
    const escapeKey = new KeyboardEvent("keydown", { key: "Escape", cancelable: true });
    window.dispatchEvent(escapeKey);
    expect(escapeKey.defaultPrevented).toBe(true);
  });
});
