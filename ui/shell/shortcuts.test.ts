import { afterEach, describe, expect, it } from "vitest";
import { listenForShortcuts, shortcutAction, type ShortcutActions } from "./shortcuts";

type Press = { key: string; ctrlKey?: boolean; metaKey?: boolean; shiftKey?: boolean; altKey?: boolean };

// Shift arrives as an upper-case key, as a keyboard sends it.
const CASES: [name: string, press: Press, action: keyof ShortcutActions | undefined][] = [
  ["Ctrl+S", { key: "s", ctrlKey: true }, "onSave"],
  ["Cmd+S", { key: "s", metaKey: true }, "onSave"],
  ["Ctrl+Shift+S", { key: "S", ctrlKey: true, shiftKey: true }, "onSaveAs"],
  ["Ctrl+O", { key: "o", ctrlKey: true }, "onOpen"],
  ["Ctrl+Shift+O", { key: "O", ctrlKey: true, shiftKey: true }, "onOpen"],
  ["Cmd+K", { key: "k", metaKey: true }, "onOpenSearch"],
  ["Ctrl+Shift+K", { key: "K", ctrlKey: true, shiftKey: true }, "onOpenSearch"],
  ["Ctrl+Shift+N", { key: "N", ctrlKey: true, shiftKey: true }, "onAddChapter"],
  ["Ctrl+Shift+H", { key: "H", ctrlKey: true, shiftKey: true }, "onOpenOverview"],
  ["Ctrl+Alt+S (Alt is not looked at)", { key: "s", ctrlKey: true, altKey: true }, "onSave"],
  ["Ctrl+N", { key: "n", ctrlKey: true }, undefined],
  ["Ctrl+H", { key: "h", ctrlKey: true }, undefined],
  ["S alone", { key: "s" }, undefined],
  ["Shift+S", { key: "S", shiftKey: true }, undefined],
  ["Alt+S", { key: "s", altKey: true }, undefined],
  ["Ctrl+E", { key: "e", ctrlKey: true }, undefined],
];

const press = (keys: Press) => {
  const event = new KeyboardEvent("keydown", { ...keys, bubbles: true, cancelable: true });
  window.dispatchEvent(event);
  return event;
};

function recordingActions() {
  const calls: string[] = [];
  const record = (name: keyof ShortcutActions) => () => void calls.push(name);
  const actions: ShortcutActions = {
    onSave: record("onSave"),
    onSaveAs: record("onSaveAs"),
    onOpen: record("onOpen"),
    onOpenSearch: record("onOpenSearch"),
    onAddChapter: record("onAddChapter"),
    onOpenOverview: record("onOpenOverview"),
  };
  return { actions, calls };
}

describe("shortcutAction", () => {
  it.each(CASES)("%s", (_name, keys, action) => {
    expect(shortcutAction({ ctrlKey: false, metaKey: false, shiftKey: false, ...keys })).toBe(action);
  });
});

describe("listenForShortcuts", () => {
  let stop = () => {};
  afterEach(() => stop());

  it.each(CASES)("%s on the window: runs its action and prevents the default only for a shortcut", (_name, keys, action) => {
    const { actions, calls } = recordingActions();
    stop = listenForShortcuts(actions);
    const event = press(keys);
    expect(calls).toEqual(action ? [action] : []);
    expect(event.defaultPrevented).toBe(action !== undefined);
  });

  it("also hears a key typed into a field, and nothing once stopped", () => {
    const { actions, calls } = recordingActions();
    stop = listenForShortcuts(actions);
    const field = document.body.appendChild(document.createElement("input"));
    field.dispatchEvent(new KeyboardEvent("keydown", { key: "s", ctrlKey: true, bubbles: true }));
    expect(calls).toEqual(["onSave"]);

    stop();
    press({ key: "s", ctrlKey: true });
    expect(calls).toEqual(["onSave"]);
    field.remove();
  });
});
