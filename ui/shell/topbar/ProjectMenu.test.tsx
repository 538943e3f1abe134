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
});
