import { useCallback, useRef } from "react";
import type { RichTextDocument } from "../rich-text/RichTextDocument";
import type { TextMatch } from "../../frame/TextMatch";
import type { CountUse } from "../../preferences/UsageCounters";
import { universeStore, useUniverseStore } from "../universe/store";
import { readUniverse } from "../universe/read/readUniverse";
import type { ChapterEditorHandle } from "./ChapterEditor";
import { ChapterPaneHeader } from "./ChapterPaneHeader";
import { LazyChapterEditor } from "./LazyChapterEditor";
import { useChapter } from "./useChapter";

export interface ChapterPaneProps {
  /** The id of the chapter shown. */
  chapterId: string;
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
  /** Counts an entity made from a selection in the usage report. */
  countUse: CountUse;
}

/** A new entity named after the selected text, in the universe's first category; none without categories. */
function createEntityFromText(text: string, countUse: CountUse): string | null {
  const store = universeStore.getState();
  const firstCategory = readUniverse(store.universe)?.categories[0];
  if (firstCategory === undefined) return null;
  const entity = store.addEntity(firstCategory.id, text);
  countUse("entitiesCreated");
  return entity.id;
}

/**
 * The main-panel view of one chapter: title, reviewed flag, history toggle, tags and text. It follows the chapter
 * in the store itself, so that a key typed in its text redraws the pane and not the panels around it.
 */
export function ChapterPane({
  chapterId,
  highlightEntityId,
  revealMatch,
  focusText,
  scrollResetKey,
  historyPanelOpen,
  onToggleHistory,
  onShareQuote,
  countUse,
}: ChapterPaneProps) {
  const chapter = useChapter(chapterId);
  const updateChapter = useUniverseStore((state) => state.updateChapter);
  // The key typed shows first; the views that follow the text (this pane among them) are drawn after its frame.
  const writeContent = (content: RichTextDocument) =>
    universeStore.changeSeenAfterFrame(() => updateChapter(chapterId, { content }));
  const text = useRef<ChapterEditorHandle>(null);
  // The same function at every redraw, so that a key typed in the text does not draw the header again.
  const goToText = useCallback(() => text.current?.focusStart(), []);
  if (chapter === undefined) return null;

  return (
    <div className="chapter-pane">
      <ChapterPaneHeader
        chapterId={chapter.id}
        title={chapter.title}
        reviewed={chapter.reviewed === true}
        tags={chapter.tags}
        historyPanelOpen={historyPanelOpen}
        onToggleHistory={onToggleHistory}
        onGoToText={goToText}
      />
      <LazyChapterEditor
        ref={text}
        key={chapter.id}
        content={chapter.content}
        onChange={writeContent}
        highlightEntityId={highlightEntityId}
        revealMatch={revealMatch}
        focusOnOpen={focusText}
        scrollResetKey={scrollResetKey}
        onShareQuote={onShareQuote}
        onCreateEntityFromSelection={(text) => createEntityFromText(text, countUse)}
      />
    </div>
  );
}
