import { afterEach, expect, it, vi } from "vitest";
import { universeStore } from "../../features/universe/store";
import { testUniverse } from "../../features/universe/testUniverse";
import { loadHistoryPanelOnceWorldOpens } from "./lazyPages";

const loaded = vi.hoisted(() => ({ panel: false }));
vi.mock("../../features/version-history/ContentVersionPanel", () => {
  loaded.panel = true;
  return { default: () => null };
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
