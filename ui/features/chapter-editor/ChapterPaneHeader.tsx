import { CheckCheck } from "lucide-react";
import { memo, type KeyboardEvent } from "react";
import { HistoryToggleButton } from "../../frame/HistoryToggleButton";
import { WrappingTextField } from "../../frame/WrappingTextField";
import { watchDictionary } from "../../i18n";
import { TagPicker, tagPickerActions } from "../tags";
import { useUniverseStore } from "../universe/store";

/** The history button's text, the same in both languages. */
const HISTORY_LABEL = "Histórico";

export interface ChapterPaneHeaderProps {
  chapterId: string;
  title: string;
  reviewed: boolean;
  /** The chapter's tag ids, in stored order. */
  tags: string[];
  /** Whether the version-history panel stands beside the pane. */
  historyPanelOpen: boolean;
  /** Opens or closes the version-history panel. */
  onToggleHistory(): void;
  /** Gives the keyboard to the start of the chapter's text. */
  onGoToText(): void;
}

/** Whether a key in the title leaves it for the text: Enter, or ArrowDown with the caret at the title's end. */
function leavesTitle(event: KeyboardEvent<HTMLTextAreaElement>): boolean {
  if (event.nativeEvent.isComposing) return false;
  if (event.key === "Enter") return true;
  const { selectionStart, selectionEnd, value } = event.currentTarget;
  return event.key === "ArrowDown" && selectionStart === value.length && selectionEnd === value.length;
}

/**
 * The chapter pane above the text: title, reviewed flag, history toggle and tags. Each keystroke in the text
 * replaces the chapter's record but none of these, so it is drawn again only when one of them changes.
 */
export const ChapterPaneHeader = memo(function ChapterPaneHeader({
  chapterId,
  title,
  reviewed,
  tags,
  historyPanelOpen,
  onToggleHistory,
  onGoToText,
}: ChapterPaneHeaderProps) {
  const t = watchDictionary();
  const updateChapter = useUniverseStore((state) => state.updateChapter);
  const tagActions = tagPickerActions(tags, (tagIds) => updateChapter(chapterId, { tags: tagIds }));
  return (
    <>
      <div className="chapter-pane-header">
        <WrappingTextField
          className="chapter-title-input"
          value={title}
          onChange={(changed) => updateChapter(chapterId, { title: changed })}
          onKeyDown={(event) => {
            if (!leavesTitle(event)) return;
            event.preventDefault();
            onGoToText();
          }}
        />
        <button
          type="button"
          className={reviewed ? "history-toggle-button active" : "history-toggle-button"}
          title={reviewed ? t.editor.unmarkReviewed : t.editor.markReviewed}
          aria-pressed={reviewed}
          onClick={() => updateChapter(chapterId, { reviewed: !reviewed })}
        >
          <CheckCheck size={13} /> {t.editor.reviewed}
        </button>
        <HistoryToggleButton panelOpen={historyPanelOpen} label={HISTORY_LABEL} onToggle={onToggleHistory} />
      </div>
      <div className="chapter-tags-row">
        <TagPicker selectedTagIds={tags} {...tagActions} />
      </div>
    </>
  );
});
