import { Fragment, useEffect, useRef, useState, type KeyboardEvent as ReactKeyboardEvent } from "react";
import { EllipsisVertical } from "lucide-react";
import { watchDictionary, type UiDictionary } from "../../i18n";

export interface ProjectMenuActions {
  onNew(): void;
  onOpen(): void;
  onSave(): void;
  onSaveAs(): void;
  onDuplicate(): void;
  onExportEpub(): void;
  onOpenHelp(): void;
  onDelete(): void;
}

interface MenuEntry {
  text: (t: UiDictionary) => string;
  action: keyof ProjectMenuActions;
  variant?: "highlight" | "danger";
}

// Groups of entries, a divider between groups.
const MENU_GROUPS: readonly (readonly MenuEntry[])[] = [
  [
    { text: (t) => t.topBar.newUniverse, action: "onNew" },
    { text: (t) => t.topBar.open, action: "onOpen" },
    { text: (t) => t.topBar.save, action: "onSave" },
    { text: (t) => t.topBar.saveAs, action: "onSaveAs" },
  ],
  [
    { text: (t) => t.topBar.duplicate, action: "onDuplicate" },
    { text: (t) => t.topBar.exportEpub, action: "onExportEpub", variant: "highlight" },
  ],
  [{ text: (t) => t.topBar.help, action: "onOpenHelp" }],
  [{ text: (t) => t.topBar.deleteUniverse, action: "onDelete", variant: "danger" }],
];

// The entry a key moves the focus to, from the entry at `current` (-1 for none) of `count`; none for other keys.
function entryForKey(key: string, current: number, count: number): number | undefined {
  switch (key) {
    case "ArrowDown":
      return (current + 1) % count;
    case "ArrowUp":
      return current <= 0 ? count - 1 : current - 1;
    case "Home":
      return 0;
    case "End":
      return count - 1;
    default:
      return undefined;
  }
}

/** The top bar's menu of document actions. As a menu does, it opens on its first entry and the arrows go round. */
export function ProjectMenu(actions: ProjectMenuActions) {
  const t = watchDictionary();
  const [open, setOpen] = useState(false);
  const menuButton = useRef<HTMLButtonElement>(null);
  const dropdown = useRef<HTMLDivElement>(null);
  const entries = () => Array.from(dropdown.current?.querySelectorAll<HTMLElement>("[role='menuitem']") ?? []);

  // The focus goes back to the menu's button before the entries go, also ahead of what an entry opens, so a
  // dialog opened from the menu gives it back there too.
  const close = () => {
    menuButton.current?.focus();
    setOpen(false);
  };

  useEffect(() => {
    if (!open) return;
    entries()[0]?.focus();
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== "Escape") return;
      // Taken: Escape closes the menu and nothing behind it.
      event.preventDefault();
      close();
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, [open]);

  const moveAmongEntries = (event: ReactKeyboardEvent) => {
    const shown = entries();
    const next = entryForKey(event.key, shown.indexOf(document.activeElement as HTMLElement), shown.length);
    if (next === undefined) return;
    event.preventDefault();
    shown[next].focus();
  };

  const choose = (action: keyof ProjectMenuActions) => {
    close();
    actions[action]();
  };

  return (
    <div className="project-menu">
      <button
        ref={menuButton}
        type="button"
        className="project-menu-button"
        aria-label={t.topBar.projectMenu}
        aria-haspopup="menu"
        aria-expanded={open}
        onClick={() => setOpen(!open)}
      >
        <EllipsisVertical size={16} aria-hidden />
      </button>
      {open && (
        <>
          <div className="project-menu-scrim" onClick={close} />
          <div ref={dropdown} className="project-menu-dropdown" role="menu" onKeyDown={moveAmongEntries}>
            {MENU_GROUPS.map((group, index) => (
              <Fragment key={group[0].action}>
                {index > 0 && <div className="project-menu-divider" role="separator" />}
                {group.map((entry) => (
                  <button
                    key={entry.action}
                    type="button"
                    role="menuitem"
                    className={entry.variant ? `project-menu-item project-menu-item-${entry.variant}` : "project-menu-item"}
                    onClick={() => choose(entry.action)}
                  >
                    {entry.text(t)}
                  </button>
                ))}
              </Fragment>
            ))}
          </div>
        </>
      )}
    </div>
  );
}
