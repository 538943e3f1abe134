import { render, screen } from "@testing-library/react";
import { createElement, Suspense } from "react";
import { afterEach, expect, it, vi } from "vitest";
import type { ContentVersionPanelProps } from "../../features/version-history/ContentVersionPanel";
import { universeStore } from "../../features/universe/store";
import { testUniverse } from "../../features/universe/testUniverse";
import { ContentVersionPanel, loadHistoryPanelOnceWorldOpens } from "./lazyPages";

const loaded = vi.hoisted(() => ({ panel: false }));
vi.mock("../../features/version-history/ContentVersionPanel", () => {
  loaded.panel = true;
  return { default: () => createElement("p", null, "versions") };
});

afterEach(() => {
  vi.unstubAllGlobals();
});

it("fetches the history panel's code at the first idle moment after a world opens, not before", async () => {
  const idle: (() => void)[] = [];
  vi.stubGlobal("requestIdleCallback", (work: () => void) => idle.push(work));
  vi.stubGlobal("cancelIdleCallback", () => {});
  const stop = loadHistoryPanelOnceWorldOpens();
  expect(idle).toHaveLength(0);
  universeStore.getState().setUniverse(testUniverse(), "/a.fabulano");
  universeStore.getState().setUniverse(testUniverse({ name: "Outro" }), "/a.fabulano");
  expect(idle).toHaveLength(1);
  expect(loaded.panel).toBe(false);
  idle[0]();
  await vi.waitFor(() => expect(loaded.panel).toBe(true));
  stop();
});

it("draws the history panel in the commit that opens it once its code was fetched at idle", async () => {
  vi.stubGlobal("requestIdleCallback", (work: () => void) => work());
  vi.stubGlobal("cancelIdleCallback", () => {});
  universeStore.getState().setUniverse(testUniverse(), "/a.fabulano");
  const stop = loadHistoryPanelOnceWorldOpens();
  await vi.waitFor(() => expect(loaded.panel).toBe(true));
  // The fetch's own continuation runs after the module is evaluated.
  await new Promise((settled) => setTimeout(settled, 0));
  render(createElement(Suspense, { fallback: "waiting" }, createElement(ContentVersionPanel, {} as ContentVersionPanelProps)));
  expect(screen.getByText("versions")).toBeTruthy();
  stop();
});
