import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { AUTOSAVE_PATH, fakeDocumentHost as host } from "../features/document-file/fakeDocumentHost";
import { universeStore } from "../features/universe";
import { testChapter, testUniverse } from "../features/universe/testUniverse";
import { AppShell } from "./AppShell";
import { stubWideWindow } from "./testWideWindow";
import { NavigationRequestStore } from "../frame/NavigationRequestStore";

vi.mock("../host", () => import("../features/document-file/fakeDocumentHost").then((fake) => fake.fakeHostModule));

stubWideWindow();

const DECIDED = { analyticsConsent: false, onboardingSeen: true, locale: "en" };

// The maker's web site as the version check sees it; unreachable unless a test serves a file.
const site = vi.fn<typeof fetch>();
vi.stubGlobal("fetch", site);

beforeEach(() => {
  universeStore.getState().closeUniverse();
  site.mockReset().mockRejectedValue(new TypeError("Load failed"));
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
const drawn = (selector: string) =>
  vi.waitFor(() => document.querySelector<HTMLElement>(selector) ?? Promise.reject(new Error(`no ${selector}`)));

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

  it("gives the overview the keyboard on Ctrl+Shift+H from the text, the statistics and the publishing page", async () => {
    host.reset({ preferences: DECIDED });
    render(<AppShell />);
    await createWorld();
    const inMainPanel = () => expect(document.querySelector(".main-panel")!.contains(document.activeElement)).toBe(true);
    const backToOverview = async () => {
      pressShortcut("H", true);
      await expectView("overview");
      await vi.waitFor(inMainPanel);
    };

    pressShortcut("N", true);
    (await drawn(".ProseMirror")).focus();
    await backToOverview();

    fireEvent.click(screen.getByRole("button", { name: "Writing stats" }));
    (await drawn(".stats-page button")).focus();
    await backToOverview();

    fireEvent.click(screen.getByRole("button", { name: "Publish" }));
    (await screen.findByDisplayValue("Atlas")).focus();
    await backToOverview();
  });

  it("opens a never-saved world brought back at start at the chapter written last, its text taking the keyboard", async () => {
    const chapters = [
      testChapter("written-last", undefined, { title: "Epílogo", order: 1, updatedAt: "2026-03-02T10:00:00.000Z" }),
      testChapter("written-first", undefined, { title: "Prólogo", order: 0, updatedAt: "2026-03-01T10:00:00.000Z" }),
    ];
    host.reset({ preferences: DECIDED });
    render(<AppShell />);
    await screen.findByRole("button", { name: "New World" });
    // As start-up restores the autosave copy when no document of the user's is reopened.
    act(() => universeStore.getState().restoreUniverse(testUniverse({ chapters })));
    await expectView("chapter");
    expect(document.querySelector(".chapter-row.active")?.textContent).toBe("Epílogo");
    await vi.waitFor(() => expect(document.activeElement?.classList.contains("ProseMirror")).toBe(true));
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

  it("opens the publishing page on the step its way in asks for: Publish, the project menu's entry, a book request", async () => {
    host.reset({ preferences: DECIDED });
    render(<AppShell />);
    await createWorld();
    const heading = async (name: string) => expect(await screen.findByRole("heading", { name })).toBeTruthy();

    fireEvent.click(screen.getByRole("button", { name: "Publish" }));
    await heading("Metadata");
    act(() => NavigationRequestStore.getState().requestBook());
    await heading("Cover");
    fireEvent.click(screen.getByRole("button", { name: "Project menu" }));
    fireEvent.click(await screen.findByText("Publish…"));
    await heading("Format");
    expect(await screen.findByRole("navigation", { name: "Prepare publication" })).toBeTruthy();
  });

  it("closes the publishing page with Escape or Publish, back to the view it was opened from", async () => {
    host.reset({ preferences: DECIDED });
    render(<AppShell />);
    await createWorld();
    pressShortcut("N", true);
    await expectView("chapter");
    const publish = screen.getByRole("button", { name: "Publish" });
    const pressEscape = () =>
      act(async () => {
        (document.activeElement ?? document.body).dispatchEvent(
          new KeyboardEvent("keydown", { key: "Escape", bubbles: true, cancelable: true }),
        );
        await new Promise((resolve) => setTimeout(resolve, 20));
      });

    fireEvent.click(publish);
    await screen.findByRole("heading", { name: "Metadata" });
    expect(publish.getAttribute("aria-pressed")).toBe("true");
    // Escape in the export menu closes only the menu.
    const options = screen.getByRole("button", { name: "More export options" });
    fireEvent.click(options);
    options.focus();
    await pressEscape();
    expect(screen.queryByRole("menu")).toBeNull();
    expect(screen.getByRole("heading", { name: "Metadata" })).toBeTruthy();
    await pressEscape();
    await expectView("chapter");

    fireEvent.click(publish);
    await screen.findByRole("heading", { name: "Metadata" });
    fireEvent.click(publish);
    await expectView("chapter");
    expect(publish.getAttribute("aria-pressed")).toBe("false");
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

  describe("update notice", () => {
    const serveVersion = (version: string) => site.mockResolvedValue(new Response(JSON.stringify({ version })));
    const notice = () => document.querySelector(".update-notice");

    it("asks the site nothing while the consent screen stands", async () => {
      // Checks started by earlier tests' shells end first.
      await settle();
      await settle();
      site.mockClear();
      serveVersion("2.0.0");
      host.reset({ preferences: { locale: "en" } });
      render(<AppShell />);
      await screen.findByRole("button", { name: "Decline" });
      await settle();
      expect(site).not.toHaveBeenCalled();
    });

    it("announces a newer version above the top bar; dismissing it stores the version", async () => {
      serveVersion("2.0.0");
      host.reset({ preferences: DECIDED });
      render(<AppShell />);
      await createWorld();
      await vi.waitFor(() => expect(notice()?.textContent).toContain("Fabulanos 2.0.0 is available."));
      expect(notice()?.nextElementSibling?.className).toBe("top-bar");
      expect(notice()?.querySelector(".update-notice-install")).toBeNull();

      fireEvent.click(screen.getByRole("button", { name: "Dismiss" }));
      expect(notice()).toBeNull();
      await vi.waitFor(() => expect(host.preferences().updateNoticeDismissedVersion).toBe("2.0.0"));
    });

    it("before restarting into an installed update, writes the autosave copy and asks about unsaved changes, once installed offering only the restart", async () => {
      serveVersion("2.0.0");
      host.reset({ preferences: DECIDED });
      host.offerSelfUpdate({ id: 1, version: "2.0.0", currentVersion: "1.9.0" });
      render(<AppShell />);
      await createWorld();
      universeStore.getState().addChapter("Um");
      const install = await screen.findByRole("button", { name: "Update now" });

      fireEvent.click(install);
      await screen.findByRole("dialog", { name: "Save before closing?" });
      expect(host.log).toContain("install 2.0.0");
      await vi.waitFor(() => expect(host.files.has(AUTOSAVE_PATH)).toBe(true));
      fireEvent.click(screen.getByRole("button", { name: "Cancel" }));
      await settle();
      expect(host.log).not.toContain("restart");
      expect(screen.queryByRole("dialog")).toBeNull();

      // Installed already: only the restart is left to offer.
      fireEvent.click(await screen.findByRole("button", { name: "Restart now" }));
      fireEvent.click(await screen.findByRole("button", { name: "Don't save" }));
      await vi.waitFor(() => expect(host.log).toContain("restart"));
      expect(host.log.filter((entry) => entry === "install 2.0.0")).toHaveLength(1);
      expect(host.files.has(AUTOSAVE_PATH)).toBe(false);
      expect(host.destroyed()).toBe(0);
    });
  });
});
