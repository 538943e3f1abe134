import { lazy } from "react";

// Pages loaded the first time they are drawn; until a module arrives its place stays empty.
export const SettingsPage = lazy(() => import("../../pages/settings/SettingsPage"));
export const HelpPage = lazy(() => import("../../pages/help/HelpPage"));
export const PublishPage = lazy(() => import("../../features/publishing/page/PublishPage"));
export const PublishSidebar = lazy(() => import("../../features/publishing/page/PublishSidebar"));
export const SearchPanel = lazy(() => import("../../features/search/SearchPanel"));
export const WritingStatsPage = lazy(() => import("../../features/statistics/WritingStatsPage"));
export const ConnectionMapPage = lazy(() => import("../../features/connection-map/ConnectionMapPage"));
export const WelcomePanel = lazy(() => import("../../features/overview/WelcomePanel"));
export const ContentVersionPanel = lazy(() => import("../../features/version-history/ContentVersionPanel"));
