import type { DocumentFiles } from "../features/document-file";
import { PublishUiStore } from "../features/publishing/page/PublishUiStore";
import { universeStore } from "../features/universe";
import { currentDictionary } from "../i18n";
import { bumpUsageCounter } from "../usage/bumpUsageCounter";
import { documentActions, type DocumentActions } from "./documentActions";
import type { ShellViewEvent } from "./shellViewState";

function releaseKeyboard() {
  const focused = document.activeElement;
  if (focused instanceof HTMLElement) focused.blur();
}

/** The shell's own actions, handed to the sidebar, the top bar and the shortcuts. */
export interface ShellActions extends DocumentActions {
  onOpenOverview(): void;
  onOpenSearch(): void;
  onAddChapter(): void;
  onSelectChapter(id: string): void;
  onSelectEntity(id: string): void;
  onSelectTag(id: string): void;
  onAddEntity(categoryId: string): void;
  onOpenMap(): void;
  onOpenStats(): void;
  onOpenSettings(): void;
  onOpenHelp(): void;
  onOpenBook(): void;
  onCloseBook(): void;
  onExportEpub(): void;
}

/**
 * The actions over `dispatch`, which applies an event to the view state, and the page's document `files`;
 * `soundEnabled` decides the save chime.
 */
export function shellActions(
  files: DocumentFiles,
  dispatch: (event: ShellViewEvent) => void,
  soundEnabled: boolean,
): ShellActions {
  return {
    ...documentActions(files, soundEnabled),
    onOpenOverview: () => dispatch({ type: "openOverview" }),
    onOpenSearch: () => dispatch({ type: "openSearch" }),
    onAddChapter: () => {
      // Without an open universe nothing at all happens: no chapter, no count, no change of view.
      const store = universeStore.getState();
      if (store.universe === null) return;
      const chapter = store.addChapter(currentDictionary().welcome.newChapterName);
      void bumpUsageCounter("chaptersCreated");
      // The new chapter's text takes the keyboard once it is up, unless the writer puts it somewhere
      // meanwhile. The field that holds it now (another chapter's title, whose element the new title
      // reuses, or any other) lets it go, or the typing would go on there.
      releaseKeyboard();
      dispatch({ type: "chapterAdded", id: chapter.id });
    },
    onSelectChapter: (id) => dispatch({ type: "selectChapter", id }),
    onSelectEntity: (id) => dispatch({ type: "selectEntity", id }),
    onSelectTag: (id) => dispatch({ type: "selectTag", id }),
    onAddEntity: (categoryId) => {
      const store = universeStore.getState();
      if (store.universe === null) return;
      const entity = store.addEntity(categoryId, currentDictionary().welcome.newEntityName);
      void bumpUsageCounter("entitiesCreated");
      dispatch({ type: "entityAdded", id: entity.id });
    },
    onOpenMap: () => dispatch({ type: "openMap" }),
    onOpenStats: () => dispatch({ type: "openStats" }),
    onOpenSettings: () => dispatch({ type: "openSettings" }),
    onOpenHelp: () => dispatch({ type: "openHelp" }),
    // The way the page is opened decides its step.
    onOpenBook: () => {
      PublishUiStore.getState().setSection("metadata");
      dispatch({ type: "openBook" });
    },
    onCloseBook: () => dispatch({ type: "closeBook" }),
    onExportEpub: () => {
      PublishUiStore.getState().setSection("format");
      dispatch({ type: "exportEpub" });
    },
  };
}
