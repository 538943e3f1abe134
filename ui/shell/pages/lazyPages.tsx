import { lazy } from "react";
import { universeStore } from "../../features/universe/store";
import { whenIdle } from "../../frame/whenIdle";
import { preloadableLazy } from "./preloadableLazy";

// Pages loaded the first time they are drawn; until a module arrives its place stays empty.
export const SettingsPage = lazy(() => import("../../pages/settings/SettingsPage"));
export const HelpPage = lazy(() => import("../../pages/help/HelpPage"));
export const PublishPage = lazy(() => import("../../features/publishing/page/PublishPage"));
export const PublishSidebar = lazy(() => import("../../features/publishing/page/PublishSidebar"));
export const WritingStatsPage = lazy(() => import("../../features/statistics/WritingStatsPage"));
export const ConnectionMapPage = lazy(() => import("../../features/connection-map/ConnectionMapPage"));
export const WelcomePanel = lazy(() => import("../../features/overview/WelcomePanel"));
const historyPanel = preloadableLazy(() => import("../../features/version-history/ContentVersionPanel"));
export const ContentVersionPanel = historyPanel.Component;
const searchPanel = preloadableLazy(() => import("../../features/search/SearchPanel"));
export const SearchPanel = searchPanel.Component;

/**
 * Fetches the history's and the search's code once a world is open and the page is idle, so that neither waits
 * for it when first opened: keys typed into a search still loading would reach no field. Returns the function
 * that stops waiting.
 */
export function loadPanelsOnceWorldOpens(): () => void {
  let cancel = () => {};
  const unsubscribe = universeStore.subscribe(({ universe }) => {
    if (universe !== null) follow();
  });
  const follow = () => {
    unsubscribe();
    cancel = whenIdle(() => {
      void historyPanel.preload();
      void searchPanel.preload();
    });
  };
  if (universeStore.getState().universe !== null) follow();
  return () => {
    unsubscribe();
    cancel();
  };
}
