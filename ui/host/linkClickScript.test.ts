import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";

// The host injects this script into every page; it is plain JavaScript kept beside its service.
import linkClickScript from "../../src/platform/services/link_click_script.js?raw";

let opened: string[];

beforeAll(() => {
  vi.stubGlobal("fetch", async (_url: string, init: RequestInit) => {
    opened.push(JSON.parse(String(init.body)).url);
    return new Response("null");
  });
  // biome-ignore lint/security/noGlobalEval: the script under test is the one the host injects into every page
  window.eval(linkClickScript);
});

afterAll(() => vi.unstubAllGlobals());

beforeEach(() => {
  opened = [];
  document.body.innerHTML = "";
});

function clickOn(html: string, init: MouseEventInit = {}): MouseEvent {
  document.body.innerHTML = html;
  const target = document.querySelector("[data-target]") ?? document.body.firstElementChild!;
  const event = new MouseEvent("click", { bubbles: true, cancelable: true, button: 0, ...init });
  target.dispatchEvent(event);
  return event;
}

describe("link-click script", () => {
  it.each([
    ["a new-window link", '<a href="https://example.org/" target="_blank">x</a>', {}, "https://example.org/"],
    ["Ctrl held", '<a href="https://example.org/a">x</a>', { ctrlKey: true }, "https://example.org/a"],
    ["Shift held", '<a href="mailto:ana@example.org">x</a>', { shiftKey: true }, "mailto:ana@example.org"],
    ["a click inside the link", '<a href="tel:+5511" target="_blank"><b data-target>x</b></a>', {}, "tel:+5511"],
  ])("opens %s in the system browser", (_name, html, init, url) => {
    const event = clickOn(html, init);
    expect(event.defaultPrevented).toBe(true);
    expect(opened).toEqual([url]);
  });

  it.each([
    ["a plain click", '<a href="https://example.org/">x</a>', {}],
    ["Meta held", '<a href="https://example.org/" target="_blank">x</a>', { metaKey: true }],
    ["Alt held", '<a href="https://example.org/" target="_blank">x</a>', { altKey: true }],
    ["another button", '<a href="https://example.org/" target="_blank">x</a>', { button: 1 }],
    ["another scheme", '<a href="ftp://example.org/" target="_blank">x</a>', {}],
    ["a link without address", '<a target="_blank">x</a>', {}],
  ])("leaves %s alone", (_name, html, init) => {
    const event = clickOn(html, init);
    expect(event.defaultPrevented).toBe(false);
    expect(opened).toEqual([]);
  });

  it("leaves clicks the page handled itself", () => {
    document.body.innerHTML = '<a href="https://example.org/" target="_blank">x</a>';
    const link = document.querySelector("a")!;
    link.addEventListener("click", (event) => event.preventDefault());
    link.dispatchEvent(new MouseEvent("click", { bubbles: true, cancelable: true, button: 0 }));
    expect(opened).toEqual([]);
  });
});
