import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { fakeDocumentHost as host } from "../features/document-file/fakeDocumentHost";
import { exportCurrentFormat } from "../features/publishing/export";
import { universeStore } from "../features/universe";
import { AppShell } from "./AppShell";

vi.mock("../host", () => import("../features/document-file/fakeDocumentHost").then((fake) => fake.fakeHostModule));
vi.mock("../features/publishing/export", async (original) => ({
  ...(await original<typeof import("../features/publishing/export")>()),
  exportCurrentFormat: vi.fn(),
}));

vi.stubGlobal("matchMedia", (query: string) => ({
  matches: false,
  media: query,
  addEventListener: () => {},
  removeEventListener: () => {},
}));

// Each draw of the sidebar, the publishing rail in it and the metadata step's centre, counted in the test alone.
const draws = vi.hoisted(() => ({ sidebar: 0, rail: 0, center: 0 }));
vi.mock("./sidebar/Sidebar", async (original) => {
  const { Sidebar } = await original<typeof import("./sidebar/Sidebar")>();
  return { Sidebar: (props: Parameters<typeof Sidebar>[0]) => (draws.sidebar++, (<Sidebar {...props} />)) };
});
vi.mock("../features/publishing/page/PublishSidebar", async (original) => {
  const { default: PublishSidebar } = await original<typeof import("../features/publishing/page/PublishSidebar")>();
  return { default: () => (draws.rail++, (<PublishSidebar />)) };
});
vi.mock("../features/publishing/page/MetadataSection", async (original) => {
  const { MetadataSection } = await original<typeof import("../features/publishing/page/MetadataSection")>();
  return { MetadataSection: (props: Parameters<typeof MetadataSection>[0]) => (draws.center++, MetadataSection(props)) };
});

beforeEach(() => {
  universeStore.getState().closeUniverse();
  host.reset({ preferences: { analyticsConsent: false, onboardingSeen: true, locale: "en" } });
});
afterEach(cleanup);

const settle = () => act(() => new Promise((resolve) => setTimeout(resolve, 20)));
const button = (name: string) => screen.getByRole("button", { name }) as HTMLButtonElement;

describe("the shell while an export runs", () => {
  it("draws again only the export footer when the export starts and ends, and keeps it busy across leaving the page", async () => {
    let finish!: (result: null) => void;
    vi.mocked(exportCurrentFormat).mockReturnValue(new Promise((resolve) => (finish = resolve)));
    render(<AppShell />);
    fireEvent.change(await screen.findByRole("textbox", { name: "World name" }), { target: { value: "Atlas" } });
    fireEvent.click(screen.getByRole("button", { name: "New World" }));
    fireEvent.click(await screen.findByRole("button", { name: "Publish" }));
    await screen.findByRole("heading", { name: "Metadata" });
    await screen.findByRole("navigation", { name: "Prepare publication" });
    await settle();
    const before = { ...draws };

    fireEvent.click(button("Export EPUB"));
    await settle();
    expect(button("Exporting…").disabled).toBe(true);
    expect(draws).toEqual(before);

    const topBar = within(document.querySelector<HTMLElement>(".top-bar")!);
    fireEvent.click(topBar.getByRole("button", { name: "Search this world…" }));
    fireEvent.click(button("Publish"));
    expect((await screen.findByRole("button", { name: "Exporting…" })).hasAttribute("disabled")).toBe(true);
    const reopened = { ...draws };

    await act(async () => finish(null));
    await settle();
    expect(button("Export EPUB").disabled).toBe(false);
    expect(draws).toEqual(reopened);
    expect(exportCurrentFormat).toHaveBeenCalledTimes(1);
  });
});
