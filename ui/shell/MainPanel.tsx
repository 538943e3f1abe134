import { Suspense } from "react";
import { TagPage } from "../features/tags";
import type { SettingsPageProps } from "../pages/settings/SettingsPage";
import { EmptyPanel } from "./pages/EmptyPanel";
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
import type { ShellViewEvent, ShellViewState } from "./shellViewState";
import type { ShownRecords } from "./shownRecords";

export interface MainPanelProps {
  view: ShellViewState;
  shown: ShownRecords;
  settings: SettingsPageProps;
  dispatch(event: ShellViewEvent): void;
}

/**
 * The main panel and, beside it, the version-history panel. While publishing, the publishing page
 * alone; otherwise each chosen view in a fixed order, which the transitions keep to exactly one.
 */
export function MainPanel({ view, shown, settings, dispatch }: MainPanelProps) {
  if (view.bookOpen) {
    return (
      <main className="main-panel">
        <Suspense fallback={null}>
          <PublishPage />
        </Suspense>
      </main>
    );
  }

  const historyTarget = view.historyPanelOpen ? (shown.chapter?.id ?? shown.entity?.id) : undefined;
  return (
    <>
      <main className="main-panel">
        <div className="main-panel-content">
          <Suspense fallback={null}>
            {shown.chapter && <EmptyPanel view="chapter" />}
            {shown.entity && <EmptyPanel view="entity" />}
            {shown.tag && (
              <TagPage
                tagId={shown.tag.id}
                onSelectChapter={(id) => dispatch({ type: "tagPageChapter", id })}
                onSelectEntity={(id) => dispatch({ type: "tagPageEntity", id })}
              />
            )}
            {view.searchOpen && <SearchPanel />}
            {view.statsOpen && <WritingStatsPage />}
            {view.mapOpen && <ConnectionMapPage />}
            {view.settingsOpen && <SettingsPage {...settings} />}
            {view.helpOpen && <HelpPage />}
            {shown.overviewOpen && <WelcomePanel />}
          </Suspense>
        </div>
        {shown.chapter && <EmptyPanel view="status-bar" />}
      </main>
      {historyTarget !== undefined && (
        <Suspense fallback={null}>
          {/* Created afresh for each chapter or entity. */}
          <ContentVersionPanel key={historyTarget} />
        </Suspense>
      )}
    </>
  );
}
