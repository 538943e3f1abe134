import { replaceAsUndoableStep } from "../features/chapter-editor";
import type { RichTextDocument } from "../features/rich-text/RichTextDocument";
import { EMPTY_DOC } from "../features/rich-text/emptyDoc";
import { universeStore, type Universe } from "../features/universe";
import type { ContentVersionPanelProps } from "../features/version-history/ContentVersionPanel";
import { fetchChapterHistory, fetchEntityHistory } from "../features/version-history/fetchVersionHistory";
import { bumpUsageCounter } from "../usage/bumpUsageCounter";
import type { ShownRecords } from "./shownRecords";

/** Restoring writes the version through the store; the editor shows it as a step Ctrl+Z takes back. */
const restoreThrough = (write: (content: RichTextDocument) => void) => (content: RichTextDocument) => {
  replaceAsUndoableStep(content);
  write(content);
  void bumpUsageCounter("versionRestores");
};

/** What the version-history panel gets for the chapter or entity shown; nothing while neither is. */
export function historyPanelProps(
  universe: Universe,
  shown: ShownRecords,
  onClose: () => void,
): ContentVersionPanelProps | undefined {
  const { chapter, entity } = shown;
  if (chapter !== undefined) {
    return {
      universeId: universe.id,
      targetId: chapter.id,
      title: chapter.title,
      content: chapter.content,
      fetchHistory: fetchChapterHistory,
      onRestore: restoreThrough((content) => universeStore.getState().updateChapter(chapter.id, { content })),
      onClose,
    };
  }
  if (entity !== undefined) {
    return {
      universeId: universe.id,
      targetId: entity.id,
      title: entity.name,
      content: entity.content ?? EMPTY_DOC,
      fetchHistory: fetchEntityHistory,
      onRestore: restoreThrough((content) => universeStore.getState().updateEntity(entity.id, { content })),
      onClose,
    };
  }
  return undefined;
}
