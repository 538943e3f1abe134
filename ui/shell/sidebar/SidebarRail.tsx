import { House, Menu, Plus, Search, type LucideIcon } from "lucide-react";
import { watchDictionary } from "../../i18n";

export interface SidebarRailProps {
  drawerOpen: boolean;
  overviewOpen: boolean;
  searchOpen: boolean;
  onToggleDrawer(): void;
  onOpenOverview(): void;
  onOpenSearch(): void;
  onAddChapter(): void;
}

interface RailButtonProps {
  active?: boolean;
  expanded?: boolean;
  label: string;
  icon: LucideIcon;
  iconSize?: number;
  onClick(): void;
}

/** An icon-only rail button; its label is both the tooltip and the accessible name. */
function RailButton({ active = false, expanded, label, icon: Icon, iconSize = 18, onClick }: RailButtonProps) {
  return (
    <button
      type="button"
      className={active ? "rail-button active" : "rail-button"}
      title={label}
      aria-label={label}
      aria-expanded={expanded}
      onClick={onClick}
    >
      <Icon size={iconSize} aria-hidden />
    </button>
  );
}

/** The narrow layout's column of four buttons beside the drawer. */
export function SidebarRail(props: SidebarRailProps) {
  const t = watchDictionary();
  return (
    <nav className="sidebar-rail">
      <RailButton
        active={props.drawerOpen}
        expanded={props.drawerOpen}
        label={t.sidebar.openMenu}
        icon={Menu}
        onClick={props.onToggleDrawer}
      />
      <RailButton active={props.overviewOpen} label={t.sidebar.overview} icon={House} onClick={props.onOpenOverview} />
      <RailButton active={props.searchOpen} label={t.sidebar.search} icon={Search} iconSize={17} onClick={props.onOpenSearch} />
      <span className="sidebar-rail-gap" />
      <RailButton label={t.sidebar.newChapter} icon={Plus} onClick={props.onAddChapter} />
    </nav>
  );
}
