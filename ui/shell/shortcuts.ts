/** The shell actions that have a keyboard shortcut. */
export interface ShortcutActions {
  onSave(): void;
  onSaveAs(): void;
  onOpen(): void;
  onOpenSearch(): void;
  onAddChapter(): void;
  onOpenOverview(): void;
}

type KeyPress = Pick<KeyboardEvent, "key" | "ctrlKey" | "metaKey" | "shiftKey">;

// Each shortcut needs Ctrl or Cmd; `shift` undefined means either way. Alt is not looked at.
const SHORTCUTS: readonly { key: string; shift?: boolean; action: keyof ShortcutActions }[] = [
  { key: "s", shift: false, action: "onSave" },
  { key: "s", shift: true, action: "onSaveAs" },
  { key: "o", action: "onOpen" },
  { key: "k", action: "onOpenSearch" },
  { key: "n", shift: true, action: "onAddChapter" },
  { key: "h", shift: true, action: "onOpenOverview" },
];

/** The action a key press asks for, or undefined for every other combination. */
export function shortcutAction(press: KeyPress): keyof ShortcutActions | undefined {
  if (!press.ctrlKey && !press.metaKey) return undefined;
  const key = press.key.toLowerCase();
  return SHORTCUTS.find((shortcut) => shortcut.key === key && (shortcut.shift ?? press.shiftKey) === press.shiftKey)?.action;
}

/**
 * Listens on the window, whatever has the focus, and runs the action of each shortcut with the
 * key's default action prevented. Returns the function that stops listening.
 */
export function listenForShortcuts(actions: ShortcutActions): () => void {
  const onKeyDown = (event: KeyboardEvent) => {
    const action = shortcutAction(event);
    if (action === undefined) return;
    event.preventDefault();
    actions[action]();
  };
  window.addEventListener("keydown", onKeyDown);
  return () => window.removeEventListener("keydown", onKeyDown);
}
