import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { ConsentScreen } from "../consent/ConsentScreen";
import { readUsageConsent, writeUsageConsent } from "../consent/usageConsent";
import { APP_VERSION, DocumentFiles, startDocumentFiles, type PendingDocument } from "../features/document-file";
import { PublishUiStore } from "../features/publishing/page/PublishUiStore";
import { readUniverse, universeStore, useUniverseStore } from "../features/universe";
import { checkForNewVersion, probeSelfUpdate, writeDismissedVersion } from "../features/update";
import { readHistoryInBackground } from "../features/version-history/readHistoryInBackground";
import { ConfirmDialog } from "../frame/ConfirmDialog";
import { languageSetting } from "../i18n";
import { readOnboardingSeen, writeOnboardingSeen } from "../onboarding/onboardingSeen";
import type { SettingsPageProps } from "../pages/settings/SettingsPage";
import { localePreference } from "../preferences/localePreference";
import { soundSetting } from "../preferences/soundSetting";
import { themeSetting } from "../preferences/themeSetting";
import { useUsageReport } from "../usage/useUsageReport";
import { INITIAL_APP_SHELL_STATE, type AppShellState } from "./AppShellState";
import { chapterToResume } from "./chapterToResume";
import { NavigationRequestStore } from "../frame/NavigationRequestStore";
import { loadPanelsOnceWorldOpens } from "./pages/lazyPages";
import { shellActions } from "./shellActions";
import { ShellScreen } from "./ShellScreen";
import { exportHandlers } from "./exportHandlers";
import { applyShellViewEvent, type ShellViewEvent } from "./shellViewState";
import { listenForShortcuts } from "./shortcuts";
import { shownRecords } from "./shownRecords";
import { WelcomeScreen } from "./WelcomeScreen";

const ignore = () => undefined;

// Resolved once the question host is up, over the start screen or the shell; start-up waits on it before it
// asks about recovery.
function questionsShownSignal() {
  let shown = ignore as () => void;
  const promise = new Promise<void>((resolve) => {
    shown = resolve;
  });
  return { promise, shown };
}

export interface AppShellProps {
  /** The document named at launch, asked for before the first render (see readPendingDocument). */
  pendingDocument?: Promise<PendingDocument | null>;
}

/**
 * The root view: holds all view state and the page's document files, and decides the screen. Nothing shows
 * until the usage consent decision is read; then the consent screen while none is stored, the start screen
 * while no universe is open, and the shell of the open universe.
 */
export function AppShell({ pendingDocument }: AppShellProps) {
  const language = languageSetting(localePreference);
  const theme = themeSetting();
  const sound = soundSetting();
  // Only whether one is open: the shell's own views follow the universe's changes.
  const universeOpen = useUniverseStore((state) => state.universe !== null);
  const [state, setState] = useState<AppShellState>(INITIAL_APP_SHELL_STATE);
  const [questionsShown] = useState(questionsShownSignal);
  const [files] = useState(() => new DocumentFiles(pendingDocument));

  const patch = useCallback((change: Partial<AppShellState>) => setState((current) => ({ ...current, ...change })), []);
  const dispatch = useCallback((event: ShellViewEvent) => setState((current) => applyShellViewEvent(current, event)), []);
  // The same actions at every redraw, so that opening a panel does not draw the sidebar and the top bar again.
  const actions = useMemo(() => shellActions(files, dispatch, sound.enabled), [files, dispatch, sound.enabled]);

  // The handlers read the sound choice when they run, not when they were made. The busy flag lives in the
  // publishing page's store: held here, each export's start and end would redraw the whole shell.
  const soundNow = useRef(sound.enabled);
  soundNow.current = sound.enabled;
  const [exports] = useState(() =>
    exportHandlers({
      isExporting: () => PublishUiStore.getState().exporting,
      setExporting: (exporting) => PublishUiStore.getState().setExporting(exporting),
      soundEnabled: () => soundNow.current,
    }),
  );

  // A request is applied and consumed in the same store update that made it.
  useEffect(
    () =>
      NavigationRequestStore.subscribe(({ requested }) => {
        if (requested === null) return;
        if (requested.type === "book") PublishUiStore.getState().setSection("cover");
        dispatch({ type: "request", request: requested });
        NavigationRequestStore.getState().clearRequest();
      }),
    [dispatch],
  );

  // A world brought back from work the program lost opens where it was being written, its text taking the
  // keyboard, unless a view of it was chosen meanwhile.
  const viewNow = useRef(state);
  viewNow.current = state;
  useEffect(
    () =>
      universeStore.subscribe((store, before) => {
        if (store.documentGeneration === before.documentGeneration) return;
        const universe = readUniverse(store.universe);
        const chapterId = chapterToResume({ universe, filePath: store.filePath, isDirty: store.isDirty });
        if (chapterId !== undefined && shownRecords(viewNow.current, universe).overviewOpen) {
          dispatch({ type: "resumeChapter", id: chapterId });
        }
      }),
    [dispatch],
  );

  useEffect(
    () =>
      startDocumentFiles(files, {
        questionsCanShow: () => questionsShown.promise,
        onCloseHeld: () => patch({ closeDialogOpen: true }),
      }),
    [files, questionsShown, patch],
  );

  // A card belongs to the document it was made from: opening or closing a document drops it.
  const documentGeneration = useUniverseStore((state) => state.documentGeneration);
  useEffect(() => patch({ shareCard: null }), [documentGeneration, patch]);

  useEffect(() => listenForShortcuts(shellActions(files, dispatch, sound.enabled)), [files, dispatch, sound.enabled]);

  useEffect(() => readHistoryInBackground(), []);
  useEffect(() => loadPanelsOnceWorldOpens(), []);

  useEffect(() => {
    readUsageConsent().then(
      (stored) => patch({ consent: stored ?? "undecided" }),
      () => patch({ consent: "undecided" }),
    );
  }, [patch]);

  useUsageReport(state.consent);

  // The daily version check waits until the consent screen has been answered: nothing leaves
  // the program before the user has seen what it shares.
  const consentDecided = typeof state.consent === "boolean";
  // Runs after ConfirmDialog's own effect has connected it, so questions can show from here on.
  useEffect(() => {
    if (consentDecided) questionsShown.shown();
  }, [consentDecided, questionsShown]);
  useEffect(() => {
    if (!consentDecided) return;
    let current = true;
    void checkForNewVersion(APP_VERSION).then(async (update) => {
      if (!update || !current) return;
      patch({ update });
      const installable = await probeSelfUpdate(update.version);
      if (current) patch({ installable });
    });
    return () => {
      current = false;
    };
  }, [consentDecided, patch]);

  const dismissUpdate = () => {
    if (state.update) writeDismissedVersion(state.update.version).catch(ignore);
    patch({ update: null, installable: null });
  };

  // Unsaved changes before an update's restart are handled as when the window is closed.
  const mayRestartForUpdate = useCallback((): Promise<boolean> => {
    if (!universeStore.getState().isDirty) return Promise.resolve(true);
    files.slot.write().catch(ignore);
    return new Promise((restartQuestion) => patch({ restartQuestion }));
  }, [files, patch]);

  const answerRestart = (restart: boolean) => {
    state.restartQuestion?.(restart);
    patch({ restartQuestion: null, closing: false });
  };

  useEffect(() => {
    if (!universeOpen) return;
    readOnboardingSeen().then((seen) => {
      if (!seen) patch({ onboardingOpen: true });
    }, ignore);
  }, [universeOpen, patch]);

  const decideConsent = (consent: boolean) => {
    writeUsageConsent(consent).catch(ignore);
    patch({ consent });
  };

  const settings: SettingsPageProps = {
    locale: language.locale,
    onLocaleChange: language.changeLocale,
    isDark: theme.isDark,
    onToggleTheme: theme.toggleTheme,
    soundEnabled: sound.enabled,
    onToggleSound: sound.toggleSound,
    consent: state.consent === true,
    onConsentChange: decideConsent,
  };

  if (state.consent === "not read") return <div className="boot-screen" />;
  if (state.consent === "undecided") return <ConsentScreen onDecide={decideConsent} />;
  const screen = universeOpen ? (
    <ShellScreen
      files={files}
      state={state}
      actions={actions}
      exports={exports}
      dispatch={dispatch}
      settings={settings}
      setClosing={(closing) => patch({ closing })}
      onCancelClose={() => patch({ closeDialogOpen: false })}
      onFinishOnboarding={() => {
        patch({ onboardingOpen: false });
        writeOnboardingSeen().catch(ignore);
      }}
      onShareCard={(shareCard) => patch({ shareCard })}
      onDismissUpdate={dismissUpdate}
      onUpdateInstalled={() => patch({ updateInstalled: true })}
      mayRestartForUpdate={mayRestartForUpdate}
      onRestartAnswer={answerRestart}
    />
  ) : (
    <WelcomeScreen files={files} />
  );
  // One question host over both screens, so that a question on screen survives the change from one to the other.
  return (
    <>
      <ConfirmDialog scope={universeOpen ? "every question" : "named answers only"} />
      {screen}
    </>
  );
}
