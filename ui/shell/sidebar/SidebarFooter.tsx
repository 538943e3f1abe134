import { ChartColumn, Settings, Waypoints } from "lucide-react";
import { watchDictionary } from "../../i18n";

export interface SidebarFooterProps {
  mapOpen: boolean;
  statsOpen: boolean;
  settingsOpen: boolean;
  onOpenMap(): void;
  onOpenStats(): void;
  onOpenSettings(): void;
}

/** The links under the sidebar's lists, present also while publishing. */
export function SidebarFooter(props: SidebarFooterProps) {
  const t = watchDictionary();
  return (
    <div className="sidebar-footer">
      <button
        type="button"
        className={props.mapOpen ? "sidebar-nav-link active" : "sidebar-nav-link"}
        onClick={props.onOpenMap}
      >
        <Waypoints size={15} aria-hidden />
        {t.sidebar.map}
      </button>
      <button
        type="button"
        className={props.statsOpen ? "sidebar-nav-link active" : "sidebar-nav-link"}
        onClick={props.onOpenStats}
      >
        <ChartColumn size={15} aria-hidden />
        {t.sidebar.stats}
      </button>
      <button
        type="button"
        className={props.settingsOpen ? "sidebar-search-button active" : "sidebar-search-button"}
        onClick={props.onOpenSettings}
      >
        <Settings size={14} aria-hidden />
        {t.sidebar.settings}
      </button>
    </div>
  );
}
