import { Suspense } from "react";
import { useShallow } from "zustand/react/shallow";
import { discardThenClose, saveThenClose, SaveBeforeCloseDialog, type DocumentFiles } from "../features/document-file";
import { ShareCardDialog, type ShareCardContent } from "../features/share-card";
import { useUniverseStore, readUniverse } from "../features/universe";
import { UpdateNotice } from "../features/update";
import { OnboardingTour } from "../onboarding/OnboardingTour";
import type { SettingsPageProps } from "../pages/settings/SettingsPage";
import type { AppShellState } from "./AppShellState";
import type { ExportHandlers } from "./exportHandlers";
import { MainPanel } from "./MainPanel";
import { PublishSidebar } from "./pages/lazyPages";
import type { ShellActions } from "./shellActions";
import type { ShellViewEvent } from "./shellViewState";
import { shownIds } from "./shownRecords";
import { Sidebar } from "./sidebar/Sidebar";
import { TopBar } from "./topbar/TopBar";
import { useEscapeClosesBook } from "./useEscapeClosesBook";
import { countUse } from "../usage/bumpUsageCounter";

export interface ShellScreenProps {
  /** The page's document files, which the save-before-closing question saves through. */
  files: DocumentFiles;
  state: AppShellState;
  actions: ShellActions;
  exports: ExportHandlers;
  dispatch(event: ShellViewEvent): void;
  settings: SettingsPageProps;
  setClosing(closing: boolean): void;
  onCancelClose(): void;
  onFinishOnboarding(): void;
  /** Opens the share-card dialog with a card; null closes it. */
  onShareCard(content: ShareCardContent | null): void;
  onDismissUpdate(): void;
  onUpdateInstalled(): void;
  /** Before an installed update restarts the program: true when it may restart now. */
  mayRestartForUpdate(): Promise<boolean>;
  /** The save-before-closing question answered for a waiting update restart. */
  onRestartAnswer(restart: boolean): void;
}

/** The screen of an open universe: top bar, sidebar, main panel and the dialogs over them. */
export function ShellScreen({ files, state, actions, exports, dispatch, settings, ...props }: ShellScreenProps) {
  // Only what the screen shows itself: a key typed in a text changes the universe but none of these.
  const universeName = useUniverseStore((store) => readUniverse(store.universe)?.name);
  const isDirty = useUniverseStore((store) => store.isDirty);
  const shown = useUniverseStore(useShallow((store) => shownIds(state, readUniverse(store.universe))));
  useEscapeClosesBook(state.bookOpen, actions.onCloseBook);

  // The same question guards closing the window and restarting after an update.
  const restarting = state.restartQuestion !== null;
  const answerRestart = (restart: boolean) => async () => props.onRestartAnswer(restart);

  // The start screen takes over in the same redraw that closes the universe.
  if (universeName === undefined) return null;

  return (
    <div className="app-shell">
      {state.update && (
        <UpdateNotice
          update={state.update}
          installable={state.installable}
          installed={state.updateInstalled}
          onInstalled={props.onUpdateInstalled}
          onDismiss={props.onDismissUpdate}
          mayRestart={props.mayRestartForUpdate}
        />
      )}
      <TopBar
        universeName={universeName}
        isDirty={isDirty}
        searchOpen={state.searchOpen}
        bookOpen={state.bookOpen}
        onOpenSearch={actions.onOpenSearch}
        onOpenBook={actions.onOpenBook}
        onCloseBook={actions.onCloseBook}
        onNew={actions.onNew}
        onOpen={actions.onOpen}
        onSave={actions.onSave}
        onSaveAs={actions.onSaveAs}
        onDuplicate={actions.onDuplicate}
        onExportEpub={actions.onExportEpub}
        onOpenHelp={actions.onOpenHelp}
        onDelete={actions.onDelete}
      />
      {(state.closeDialogOpen || restarting) && (
        <SaveBeforeCloseDialog
          busy={state.closing}
          onSave={() => saveThenClose(files, props.setClosing, restarting ? answerRestart(true) : undefined)}
          onDiscard={() => void discardThenClose(files, restarting ? answerRestart(true) : undefined)}
          onCancel={restarting ? answerRestart(false) : props.onCancelClose}
        />
      )}
      {state.shareCard && (
        <ShareCardDialog content={state.shareCard} onClose={() => props.onShareCard(null)} countUse={countUse} />
      )}
      {state.onboardingOpen && (
        <OnboardingTour
          soundEnabled={settings.soundEnabled}
          onToggleSound={settings.onToggleSound}
          onFinish={props.onFinishOnboarding}
        />
      )}
      <div className="app-body">
        <Sidebar
          selectedChapterId={state.selectedChapterId}
          selectedEntityId={state.selectedEntityId}
          selectedTagId={state.selectedTagId}
          searchOpen={state.searchOpen}
          statsOpen={state.statsOpen}
          mapOpen={state.mapOpen}
          settingsOpen={state.settingsOpen}
          overviewOpen={shown.overviewOpen}
          onOpenOverview={actions.onOpenOverview}
          onOpenMap={actions.onOpenMap}
          onSelectChapter={actions.onSelectChapter}
          onSelectEntity={actions.onSelectEntity}
          onSelectTag={actions.onSelectTag}
          onOpenSearch={actions.onOpenSearch}
          onOpenStats={actions.onOpenStats}
          onOpenSettings={actions.onOpenSettings}
          onAddChapter={actions.onAddChapter}
          onAddEntity={actions.onAddEntity}
          publishRail={
            state.bookOpen ? (
              <Suspense fallback={null}>
                <PublishSidebar />
              </Suspense>
            ) : null
          }
        />
        <MainPanel
          view={state}
          shown={shown}
          settings={settings}
          exports={exports}
          dispatch={dispatch}
          onShareCard={props.onShareCard}
        />
      </div>
    </div>
  );
}
