import { render, screen } from "@testing-library/react";
import { type ComponentType, createElement, Suspense } from "react";
import { afterEach, expect, it, vi } from "vitest";
import { universeStore } from "../../features/universe/store";
import { testUniverse } from "../../features/universe/testUniverse";
import { ContentVersionPanel, loadPanelsOnceWorldOpens, SearchPanel } from "./lazyPages";

const loaded = vi.hoisted(() => ({ history: false, search: false }));
vi.mock("../../features/version-history/ContentVersionPanel", () => {
  loaded.history = true;
  return { default: () => createElement("p", null, "versions") };
});
vi.mock("../../features/search/SearchPanel", () => {
  loaded.search = true;
  return { default: () => createElement("p", null, "search") };
});

afterEach(() => {
  vi.unstubAllGlobals();
});

it("fetches the panels' code at the first idle moment after a world opens, not before", async () => {
  const idle: (() => void)[] = [];
  vi.stubGlobal("requestIdleCallback", (work: () => void) => idle.push(work));
  vi.stubGlobal("cancelIdleCallback", () => {});
  const stop = loadPanelsOnceWorldOpens();
  expect(idle).toHaveLength(0);
  universeStore.getState().setUniverse(testUniverse(), "/a.fabulano");
  universeStore.getState().setUniverse(testUniverse({ name: "Outro" }), "/a.fabulano");
  expect(idle).toHaveLength(1);
  expect(loaded).toEqual({ history: false, search: false });
  idle[0]();
  await vi.waitFor(() => expect(loaded).toEqual({ history: true, search: true }), { timeout: 5_000 });
  stop();
});

it.each([
  ["history", ContentVersionPanel, "versions"],
  ["search", SearchPanel, "search"],
] as [string, ComponentType, string][])(
  "draws the %s panel in the commit that opens it once its code was fetched at idle",
  async (_, Panel, text) => {
    vi.stubGlobal("requestIdleCallback", (work: () => void) => work());
    vi.stubGlobal("cancelIdleCallback", () => {});
    universeStore.getState().setUniverse(testUniverse(), "/a.fabulano");
    const stop = loadPanelsOnceWorldOpens();
    await vi.waitFor(() => expect(loaded).toEqual({ history: true, search: true }), { timeout: 5_000 });
    // The fetch's own continuation runs after the module is evaluated.
    await new Promise((settled) => setTimeout(settled, 0));
    render(createElement(Suspense, { fallback: "waiting" }, createElement(Panel)));
    expect(screen.getByText(text)).toBeTruthy();
    stop();
  },
);
