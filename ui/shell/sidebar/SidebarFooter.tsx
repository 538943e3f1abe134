import { ChartColumn, Settings, Waypoints } from "lucide-react";
import { watchDictionary } from "../../i18n";
import { SidebarNavLink } from "./SidebarNavLink";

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
      <SidebarNavLink active={props.mapOpen} icon={Waypoints} label={t.sidebar.map} onClick={props.onOpenMap} />
      <SidebarNavLink active={props.statsOpen} icon={ChartColumn} label={t.sidebar.stats} onClick={props.onOpenStats} />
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
