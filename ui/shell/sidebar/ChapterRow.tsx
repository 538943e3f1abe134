import { useRef, useState } from "react";
import { Trash } from "lucide-react";
import { askConfirm } from "../../frame/askConfirm";
import type { Chapter } from "../../features/universe";
import { universeStore } from "../../features/universe";
import { currentDictionary, watchDictionary } from "../../i18n";
import { keyboardActivationAttributes } from "../../frame/keyboardActivationAttributes";
import { shownName } from "../../frame/shownName";

export interface ChapterRowProps {
  chapter: Chapter;
  active: boolean;
  onSelect(): void;
}

/** One chapter in the sidebar: chosen by click, Enter or Space; renamed in place on double-click. */
export function ChapterRow({ chapter, active, onSelect }: ChapterRowProps) {
  const t = watchDictionary();
  const [draft, setDraft] = useState<string | null>(null);
  // Escape unmounts the field, and the blur that follows must not commit what it cancelled.
  const renaming = useRef(false);

  const startRenaming = () => {
    renaming.current = true;
    setDraft(chapter.title);
  };
  const endRenaming = (commit: boolean) => {
    if (!renaming.current) return;
    renaming.current = false;
    if (commit && draft !== null) {
      // A blank title is stored as the untitled text of the language of this moment.
      const title = draft.trim() || currentDictionary().common.untitled;
      if (title !== chapter.title) universeStore.getState().updateChapter(chapter.id, { title });
    }
    setDraft(null);
  };

  const deleteChapter = async () => {
    const yes = await askConfirm(t.dialogs.deleteChapterBody(chapter.title), {
      title: t.dialogs.deleteChapterTitle,
      kind: "warning",
    });
    if (yes) universeStore.getState().deleteChapter(chapter.id);
  };

  return (
    <div
      className={active ? "chapter-row active" : "chapter-row"}
      {...keyboardActivationAttributes(onSelect)}
      onClick={onSelect}
      onDoubleClick={startRenaming}
    >
      {draft === null ? (
        <span className="chapter-row-title">{shownName(chapter.title) || t.common.untitled}</span>
      ) : (
        <input
          className="chapter-rename-input"
          value={draft}
          autoFocus
          onChange={(event) => setDraft(event.target.value)}
          onClick={(event) => event.stopPropagation()}
          onDoubleClick={(event) => event.stopPropagation()}
          onBlur={() => endRenaming(true)}
          onKeyDown={(event) => {
            if (event.key === "Enter") endRenaming(true);
            else if (event.key === "Escape") endRenaming(false);
          }}
        />
      )}
      {active && draft === null && (
        <button
          type="button"
          className="icon-button chapter-delete-button"
          title={t.sidebar.deleteChapter}
          aria-label={t.sidebar.deleteChapter}
          onClick={(event) => {
            event.stopPropagation();
            void deleteChapter();
          }}
          onDoubleClick={(event) => event.stopPropagation()}
        >
          <Trash size={13} aria-hidden />
        </button>
      )}
    </div>
  );
}
