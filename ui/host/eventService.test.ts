import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { eventService } from "./eventService";
import { argumentsOf, fakeHost, jsonReply, type RecordedCall } from "./hostTestDouble";
import { windowService } from "./windowService";

// What the host's injected script provides, and how the host delivers an event through it.
function installHostGlobal() {
  const events = new EventTarget();
  Object.defineProperty(window, "__fabulanosHost", { value: { events }, configurable: true });
  return (name: string, payload: unknown) => events.dispatchEvent(new CustomEvent(name, { detail: payload }));
}

let calls: RecordedCall[];
let emit: (name: string, payload: unknown) => boolean;

beforeEach(() => {
  emit = installHostGlobal();
  calls = fakeHost((call) => jsonReply(call.name === "eventService.listen" ? 7 : null));
});

afterEach(() => {
  vi.unstubAllGlobals();
  delete (window as { __fabulanosHost?: unknown }).__fabulanosHost;
});

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe("eventService", () => {
  it("delivers payloads until unlistened", async () => {
    const paths: string[] = [];
    const unlisten = await eventService.listen<string>("open-universe-file", (path) => paths.push(path));
    emit("open-universe-file", "x.fabulano");
    await unlisten();
    emit("open-universe-file", "y.fabulano");

    expect(paths).toEqual(["x.fabulano"]);
    expect(calls.map((call) => [call.name, argumentsOf(call)])).toEqual([
      ["eventService.listen", { event: "open-universe-file" }],
      ["eventService.unlisten", { event: "open-universe-file", id: 7 }],
    ]);
  });
});

describe("windowService.onCloseRequested", () => {
  it("closes the window unless the handler holds it back", async () => {
    let hold = true;
    await windowService.onCloseRequested((request) => {
      if (hold) request.preventDefault();
    });
    emit("close-requested", null);
    await settle();
    expect(calls.some((call) => call.name === "windowService.destroy")).toBe(false);

    hold = false;
    emit("close-requested", null);
    await settle();
    expect(calls.filter((call) => call.name === "windowService.destroy")).toHaveLength(1);
  });
});
