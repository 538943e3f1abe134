import { CheckCheck } from "lucide-react";
import { HistoryToggleButton } from "../../frame/HistoryToggleButton";
import { WrappingTextField } from "../../frame/WrappingTextField";
import { watchDictionary } from "../../i18n";
import { bumpUsageCounter } from "../../usage/bumpUsageCounter";
import type { RichTextDocument } from "../rich-text/RichTextDocument";
import type { TextMatch } from "../rich-text/TextMatch";
import { TagPicker, tagPickerActions } from "../tags";
import type { Chapter } from "../universe/model";
import { universeStore, useUniverseStore } from "../universe/store";
import { readUniverse } from "../universe/read/readUniverse";
import { LazyChapterEditor } from "./LazyChapterEditor";

/** The history button's text, the same in both languages. */
const HISTORY_LABEL = "Histórico";

export interface ChapterPaneProps {
  /** The chapter shown. */
  chapter: Chapter;
  /** The entity whose first mention the editor brings into view, or none. */
  highlightEntityId: string | null;
  /** The stretch of the text marked, with the caret at it, and brought into view when the text opens, or none. */
  revealMatch: TextMatch | null;
  /** The text takes the keyboard when it opens. */
  focusText: boolean;
  /** The shell's scroll-reset counter: each new value shows the text from its top. */
  scrollResetKey: number;
  /** Whether the version-history panel stands beside the pane. */
  historyPanelOpen: boolean;
  /** Opens or closes the version-history panel. */
  onToggleHistory(): void;
  /** Shares a passage selected in the text as a card image. */
  onShareQuote(text: string): void;
}

/** A new entity named after the selected text, in the universe's first category; none without categories. */
function createEntityFromText(text: string): string | null {
  const store = universeStore.getState();
  const firstCategory = readUniverse(store.universe)?.categories[0];
  if (firstCategory === undefined) return null;
  const entity = store.addEntity(firstCategory.id, text);
  void bumpUsageCounter("entitiesCreated");
  return entity.id;
}

/** The main-panel view of one chapter: title, reviewed flag, history toggle, tags and text. */
export function ChapterPane({
  chapter,
  highlightEntityId,
  revealMatch,
  focusText,
  scrollResetKey,
  historyPanelOpen,
  onToggleHistory,
  onShareQuote,
}: ChapterPaneProps) {
  const t = watchDictionary();
  const updateChapter = useUniverseStore((state) => state.updateChapter);
  const reviewed = chapter.reviewed === true;
  const writeContent = (content: RichTextDocument) => updateChapter(chapter.id, { content });
  const tagActions = tagPickerActions(chapter.tags, (tags) => updateChapter(chapter.id, { tags }));

  return (
    <div className="chapter-pane">
      <div className="chapter-pane-header">
        <WrappingTextField
          className="chapter-title-input"
          value={chapter.title}
          onChange={(title) => updateChapter(chapter.id, { title })}
        />
        <button
          type="button"
          className={reviewed ? "history-toggle-button active" : "history-toggle-button"}
          title={reviewed ? t.editor.unmarkReviewed : t.editor.markReviewed}
          aria-pressed={reviewed}
          onClick={() => updateChapter(chapter.id, { reviewed: !reviewed })}
        >
          <CheckCheck size={13} /> {t.editor.reviewed}
        </button>
        <HistoryToggleButton panelOpen={historyPanelOpen} label={HISTORY_LABEL} onToggle={onToggleHistory} />
      </div>
      <div className="chapter-tags-row">
        <TagPicker selectedTagIds={chapter.tags} {...tagActions} />
      </div>
      <LazyChapterEditor
        key={chapter.id}
        content={chapter.content}
        onChange={writeContent}
        highlightEntityId={highlightEntityId}
        revealMatch={revealMatch}
        focusOnOpen={focusText}
        scrollResetKey={scrollResetKey}
        onShareQuote={onShareQuote}
        onCreateEntityFromSelection={createEntityFromText}
      />
    </div>
  );
}
