import { Suspense, useCallback, useEffect } from "react";
import { ChapterPane, StatusBar } from "../features/chapter-editor";
import { EntityPage } from "../features/entity";
import { entityCard, quoteCard, type ShareCardContent } from "../features/share-card";
import { TagPage } from "../features/tags";
import { readUniverse, universeStore, useUniverseStore, type Category } from "../features/universe";
import { focusMainFieldOnceShown } from "../frame/mainField";
import type { SettingsPageProps } from "../pages/settings/SettingsPage";
import { countUse } from "../usage/bumpUsageCounter";
import {
  ConnectionMapPage,
  ContentVersionPanel,
  HelpPage,
  PublishPage,
  SearchPanel,
  SettingsPage,
  WelcomePanel,
  WritingStatsPage,
} from "./pages/lazyPages";
import type { ExportHandlers } from "./exportHandlers";
import { historyPanelProps } from "./historyPanelProps";
import type { ShellViewEvent, ShellViewState } from "./shellViewState";
import { shownRecords, type ShownIds } from "./shownRecords";

export interface MainPanelProps {
  view: ShellViewState;
  shown: ShownIds;
  settings: SettingsPageProps;
  /** The export handlers of the publishing page. */
  exports: ExportHandlers;
  dispatch(event: ShellViewEvent): void;
  /** Opens the share-card dialog with a card. */
  onShareCard(content: ShareCardContent): void;
}

const NO_CATEGORIES: Category[] = [];

// Read when a card is asked for, so that the panel need not follow every change of the universe.
const openUniverse = () => readUniverse(universeStore.getState().universe)!;

/**
 * The main panel and, beside it, the version-history panel. While publishing, the publishing page
 * alone; otherwise each chosen view in a fixed order, which the transitions keep to exactly one.
 */
export function MainPanel({ view, shown, settings, exports, dispatch, onShareCard }: MainPanelProps) {
  // The same function at every redraw, so that a keystroke does not redraw the headers that hold it.
  const toggleHistory = useCallback(() => dispatch({ type: "toggleHistory" }), [dispatch]);
  // A key typed in a chapter changes neither; the chapter pane and the status bar follow its text themselves.
  const entity = useUniverseStore((store) =>
    shown.entityId === undefined
      ? undefined
      : readUniverse(store.universe)?.entities.find((candidate) => candidate.id === shown.entityId),
  );
  const categories = useUniverseStore((store) => readUniverse(store.universe)?.categories ?? NO_CATEGORIES);
  // A view chosen while the keyboard was in the view before (Ctrl+Shift+H in the text, a row that goes with its
  // page) takes the keyboard along, unless the view gives it to its main field itself: else the next Tab would
  // start from the top of the window.
  const viewShown = [
    shown.chapterId,
    shown.entityId,
    shown.tagId,
    shown.overviewOpen,
    view.searchOpen,
    view.statsOpen,
    view.mapOpen,
    view.settingsOpen,
    view.helpOpen,
    view.bookOpen,
  ].join();
  const viewTakesKeyboard = view.focusMainField;
  useEffect(() => {
    if (!viewTakesKeyboard) focusMainFieldOnceShown();
  }, [viewShown, viewTakesKeyboard]);
  // The history panel compares the text as it stands: while it is open, the panel follows every change.
  const historyUniverse = useUniverseStore((store) => (view.historyPanelOpen ? readUniverse(store.universe) : null));
  if (view.bookOpen) {
    return (
      <main className="main-panel">
        <Suspense fallback={null}>
          <PublishPage {...exports} />
        </Suspense>
      </main>
    );
  }

  const closeHistory = () => dispatch({ type: "closeHistory" });
  const history =
    historyUniverse === null ? undefined : historyPanelProps(historyUniverse, shownRecords(view, historyUniverse), closeHistory);
  return (
    <>
      {/* Focusable so that a view without a field of its own can still be given the keyboard. */}
      <main className="main-panel" tabIndex={-1}>
        <div className="main-panel-content">
          <Suspense fallback={null}>
            {shown.chapterId !== undefined && (
              <ChapterPane
                chapterId={shown.chapterId}
                highlightEntityId={view.highlightEntityId}
                revealMatch={view.revealMatch}
                focusText={view.focusMainField}
                scrollResetKey={view.scrollResetKey}
                historyPanelOpen={view.historyPanelOpen}
                onToggleHistory={toggleHistory}
                countUse={countUse}
                onShareQuote={(text) => {
                  const universe = openUniverse();
                  const title = universe.chapters.find((chapter) => chapter.id === shown.chapterId)?.title ?? "";
                  onShareCard(quoteCard(text, universe, title));
                }}
              />
            )}
            {entity && (
              <EntityPage
                entity={entity}
                categories={categories}
                historyPanelOpen={view.historyPanelOpen}
                focusName={view.focusMainField}
                onToggleHistory={toggleHistory}
                onDeleted={() => dispatch({ type: "entityDeleted" })}
                onShare={() => onShareCard(entityCard(entity, openUniverse()))}
              />
            )}
            {shown.tagId !== undefined && (
              <TagPage
                tagId={shown.tagId}
                onSelectChapter={(id) => dispatch({ type: "tagPageChapter", id })}
                onSelectEntity={(id) => dispatch({ type: "tagPageEntity", id })}
              />
            )}
            {view.searchOpen && <SearchPanel focusKey={view.searchFocusKey} />}
            {view.statsOpen && <WritingStatsPage />}
            {view.mapOpen && <ConnectionMapPage />}
            {view.settingsOpen && <SettingsPage {...settings} />}
            {view.helpOpen && <HelpPage />}
            {shown.overviewOpen && <WelcomePanel onShare={onShareCard} />}
          </Suspense>
        </div>
        {shown.chapterId !== undefined && <StatusBar chapterId={shown.chapterId} />}
      </main>
      {history !== undefined && (
        <Suspense fallback={null}>
          {/* Created afresh for each chapter or entity. */}
          <ContentVersionPanel key={history.targetId} {...history} />
        </Suspense>
      )}
    </>
  );
}
