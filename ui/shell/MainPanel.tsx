import { Suspense, useCallback } from "react";
import { ChapterPane, StatusBar } from "../features/chapter-editor";
import { EntityPage } from "../features/entity";
import { entityCard, quoteCard, type ShareCardContent } from "../features/share-card";
import { TagPage } from "../features/tags";
import type { Universe } from "../features/universe";
import type { SettingsPageProps } from "../pages/settings/SettingsPage";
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
import type { ShownRecords } from "./shownRecords";

export interface MainPanelProps {
  universe: Universe;
  view: ShellViewState;
  shown: ShownRecords;
  settings: SettingsPageProps;
  /** The export handlers of the publishing page. */
  exports: ExportHandlers;
  dispatch(event: ShellViewEvent): void;
  /** Opens the share-card dialog with a card. */
  onShareCard(content: ShareCardContent): void;
}

/**
 * The main panel and, beside it, the version-history panel. While publishing, the publishing page
 * alone; otherwise each chosen view in a fixed order, which the transitions keep to exactly one.
 */
export function MainPanel({ universe, view, shown, settings, exports, dispatch, onShareCard }: MainPanelProps) {
  // The same function at every redraw, so that a keystroke does not redraw the headers that hold it.
  const toggleHistory = useCallback(() => dispatch({ type: "toggleHistory" }), [dispatch]);
  if (view.bookOpen) {
    return (
      <main className="main-panel">
        <Suspense fallback={null}>
          <PublishPage {...exports} />
        </Suspense>
      </main>
    );
  }

  const { entity } = shown;
  const history = view.historyPanelOpen
    ? historyPanelProps(universe, shown, () => dispatch({ type: "closeHistory" }))
    : undefined;
  return (
    <>
      {/* Focusable so that a view without a field of its own can still be given the keyboard. */}
      <main className="main-panel" tabIndex={-1}>
        <div className="main-panel-content">
          <Suspense fallback={null}>
            {shown.chapter && (
              <ChapterPane
                chapter={shown.chapter}
                highlightEntityId={view.highlightEntityId}
                revealMatch={view.revealMatch}
                focusText={view.focusMainField}
                scrollResetKey={view.scrollResetKey}
                historyPanelOpen={view.historyPanelOpen}
                onToggleHistory={toggleHistory}
                onShareQuote={(text) => onShareCard(quoteCard(text, universe, shown.chapter?.title ?? ""))}
              />
            )}
            {entity && (
              <EntityPage
                entity={entity}
                categories={universe.categories}
                historyPanelOpen={view.historyPanelOpen}
                focusName={view.focusMainField}
                onToggleHistory={toggleHistory}
                onDeleted={() => dispatch({ type: "entityDeleted" })}
                onShare={() => onShareCard(entityCard(entity, universe))}
              />
            )}
            {shown.tag && (
              <TagPage
                tagId={shown.tag.id}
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
        {shown.chapter && <StatusBar chapter={shown.chapter} />}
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
