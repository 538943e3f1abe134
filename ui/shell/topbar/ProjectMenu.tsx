import { Fragment, useEffect, useRef, useState } from "react";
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

/** The top bar's menu of document actions. */
export function ProjectMenu(actions: ProjectMenuActions) {
  const t = watchDictionary();
  const [open, setOpen] = useState(false);
  const menuButton = useRef<HTMLButtonElement>(null);

  // The focus goes back to the menu's button before the entries go, also ahead of what an entry opens, so a
  // dialog opened from the menu gives it back there too.
  const close = () => {
    menuButton.current?.focus();
    setOpen(false);
  };

  useEffect(() => {
    if (!open) return;
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === "Escape") close();
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, [open]);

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
          <div className="project-menu-dropdown" role="menu">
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
