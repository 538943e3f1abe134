import { replaceAsUndoableStep } from "../features/chapter-editor";
import type { RichTextDocument } from "../features/rich-text/RichTextDocument";
import { EMPTY_DOC } from "../features/rich-text/emptyDoc";
import { prepareVersionSnapshot } from "../features/snapshots";
import { universeStore, type Universe } from "../features/universe";
import type { ContentVersionPanelProps } from "../features/version-history/ContentVersionPanel";
import { fetchChapterHistory, fetchEntityHistory } from "../features/version-history/fetchVersionHistory";
import { shownName } from "../frame/shownName";
import { bumpUsageCounter } from "../usage/bumpUsageCounter";
import type { ShownRecords } from "./shownRecords";

/**
 * Restoring first keeps the texts as they stand as a version of their own, so the text it replaces stays in the
 * history once its editor, and with it Ctrl+Z, is gone. The snapshot is compressed without holding the page;
 * texts typed meanwhile are in it all the same. Then the version is written through the store, and the editor
 * shows it as a step Ctrl+Z takes back.
 */
const restoreThrough = (write: (content: RichTextDocument) => void) => async (content: RichTextDocument) => {
  const { universe, documentGeneration } = universeStore.getState();
  if (universe === null) return;
  const prepared = await prepareVersionSnapshot(universe);
  // A version of a document that has been closed or replaced meanwhile belongs to nothing open.
  if (universeStore.getState().documentGeneration !== documentGeneration) return;
  universeStore.getState().recordVersionSnapshot(prepared, "restore");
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
      title: shownName(entity.name),
      content: entity.content ?? EMPTY_DOC,
      fetchHistory: fetchEntityHistory,
      onRestore: restoreThrough((content) => universeStore.getState().updateEntity(entity.id, { content })),
      onClose,
    };
  }
  return undefined;
}
