import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { fakeDocumentHost as host } from "../features/document-file/fakeDocumentHost";
import { universeStore } from "../features/universe";
import { AppShell } from "./AppShell";
import { NavigationRequestStore } from "./NavigationRequestStore";

vi.mock("../host", () => import("../features/document-file/fakeDocumentHost").then((fake) => fake.fakeHostModule));

// A wide window: jsdom has no media queries of its own.
vi.stubGlobal("matchMedia", (query: string) => ({
  matches: false,
  media: query,
  addEventListener: () => {},
  removeEventListener: () => {},
}));

const DECIDED = { analyticsConsent: false, onboardingSeen: true, locale: "en" };

beforeEach(() => {
  universeStore.getState().closeUniverse();
});
afterEach(cleanup);

const pressShortcut = (key: string, shiftKey = false) =>
  act(() => {
    window.dispatchEvent(new KeyboardEvent("keydown", { key, ctrlKey: true, shiftKey, bubbles: true, cancelable: true }));
  });

async function createWorld(name = "Atlas") {
  fireEvent.change(await screen.findByRole("textbox", { name: "World name" }), { target: { value: name } });
  fireEvent.click(screen.getByRole("button", { name: "New World" }));
  await screen.findByRole("banner");
}

// Lets the host calls that follow an action (counters, preference writes) finish.
const settle = () => act(() => new Promise((resolve) => setTimeout(resolve, 20)));

// The view in the main panel: a page's own class, or the name of the empty panel standing in for it.
const PAGE_CLASSES: Record<string, string> = {
  "chapter-pane": "chapter",
  "entity-page": "entity",
  "search-panel": "search",
  "welcome-panel": "overview",
};
const shownView = () => {
  const page = document.querySelector(".main-panel-content > *");
  if (!page) return undefined;
  return page.getAttribute("data-view") ?? PAGE_CLASSES[page.className];
};
const expectView = (view: string) => vi.waitFor(() => expect(shownView()).toBe(view));

describe("AppShell", () => {
  it("shows only the consent screen at first start, then the start screen once the user decides", async () => {
    host.reset({ preferences: { locale: "en" } });
    render(<AppShell />);
    fireEvent.click(await screen.findByRole("button", { name: "Decline" }));

    expect(await screen.findByRole("button", { name: "New World" })).toBeTruthy();
    expect(screen.queryByText("Before you begin")).toBeNull();
    await vi.waitFor(() => expect(host.preferences().analyticsConsent).toBe(false));
  });

  it("leaves no trace of Ctrl+Shift+N pressed on the start screen", async () => {
    host.reset({ preferences: DECIDED });
    render(<AppShell />);
    await screen.findByRole("button", { name: "New World" });
    pressShortcut("N", true);
    await settle();

    await createWorld();
    await settle();
    expect(universeStore.getState().universe?.chapters).toEqual([]);
    await vi.waitFor(() =>
      expect(host.preferences().analyticsCounters).toMatchObject({ chaptersCreated: 0, universesCreated: 1 }),
    );
    await expectView("overview");
  });

  it("makes the search page the view of the next world when Ctrl+K is pressed on the start screen", async () => {
    host.reset({ preferences: DECIDED });
    render(<AppShell />);
    await screen.findByRole("button", { name: "New World" });
    pressShortcut("k");

    await createWorld();
    await expectView("search");
  });

  it("creates, counts and shows a chapter for Ctrl+Shift+N in the shell", async () => {
    host.reset({ preferences: DECIDED });
    render(<AppShell />);
    await createWorld();
    pressShortcut("N", true);
    await settle();

    const [chapter] = universeStore.getState().universe!.chapters;
    expect(chapter.title).toBe("New Chapter");
    await expectView("chapter");
    expect(document.querySelector(".chapter-row.active")?.textContent).toBe("New Chapter");
    await vi.waitFor(() => expect(host.preferences().analyticsCounters).toMatchObject({ chaptersCreated: 1 }));
  });

  it("consumes a navigation request in the update that made it", async () => {
    host.reset({ preferences: DECIDED });
    render(<AppShell />);
    await createWorld();
    const entity = universeStore.getState().addEntity(universeStore.getState().universe!.categories[0].id, "Ana");

    act(() => NavigationRequestStore.getState().requestEntity(entity.id));
    expect(NavigationRequestStore.getState().requested).toBeNull();
    await expectView("entity");
    expect(document.querySelector(".entity-row.active")?.textContent).toBe("Ana");
  });

  it("opens the share dialog with the entry's card, and drops it when another document opens", async () => {
    host.reset({ preferences: DECIDED });
    render(<AppShell />);
    await createWorld();
    const entity = universeStore.getState().addEntity(universeStore.getState().universe!.categories[0].id, "Ana");
    act(() => NavigationRequestStore.getState().requestEntity(entity.id));
    fireEvent.click(await screen.findByTitle("Share as an image"));
    expect(await screen.findByRole("dialog", { name: "Share" })).toBeTruthy();

    act(() => universeStore.getState().setUniverse({ ...universeStore.getState().universe!, id: "other" }, "/b.fabulano"));
    expect(screen.queryByRole("dialog", { name: "Share" })).toBeNull();
  });
});
