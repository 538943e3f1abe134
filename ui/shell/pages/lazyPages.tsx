import { lazy } from "react";
import { EmptyPanel } from "./EmptyPanel";

// Pages loaded the first time they are drawn; until a module arrives its place stays empty.
export const SettingsPage = lazy(() => import("../../pages/settings/SettingsPage"));
export const HelpPage = lazy(() => import("../../pages/help/HelpPage"));
// Until the publishing page arrives, the book view holds its Cover step alone.
export const PublishPage = lazy(() => import("../../features/publishing/cover/CoverDesigner"));

// Views whose pages come later: an empty panel named after the view, loaded the same way.
const emptyPanel = (view: string) => lazy(async () => ({ default: () => <EmptyPanel view={view} /> }));

export const SearchPanel = lazy(() => import("../../features/search/SearchPanel"));
export const WritingStatsPage = lazy(() => import("../../features/statistics/WritingStatsPage"));
export const ConnectionMapPage = lazy(() => import("../../features/connection-map/ConnectionMapPage"));
export const WelcomePanel = lazy(() => import("../../features/overview/WelcomePanel"));
export const ContentVersionPanel = lazy(() => import("../../features/version-history/ContentVersionPanel"));
export const PublishSidebar = emptyPanel("book-rail");
