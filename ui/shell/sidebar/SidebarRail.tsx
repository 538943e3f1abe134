import { House, Menu, Plus, Search } from "lucide-react";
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

/** The narrow layout's column of four buttons beside the drawer. */
export function SidebarRail(props: SidebarRailProps) {
  const t = watchDictionary();
  const railButton = (active: boolean) => (active ? "rail-button active" : "rail-button");
  return (
    <nav className="sidebar-rail">
      <button
        type="button"
        className={railButton(props.drawerOpen)}
        title={t.sidebar.openMenu}
        aria-label={t.sidebar.openMenu}
        aria-expanded={props.drawerOpen}
        onClick={props.onToggleDrawer}
      >
        <Menu size={18} aria-hidden />
      </button>
      <button
        type="button"
        className={railButton(props.overviewOpen)}
        title={t.sidebar.overview}
        aria-label={t.sidebar.overview}
        onClick={props.onOpenOverview}
      >
        <House size={18} aria-hidden />
      </button>
      <button
        type="button"
        className={railButton(props.searchOpen)}
        title={t.sidebar.search}
        aria-label={t.sidebar.search}
        onClick={props.onOpenSearch}
      >
        <Search size={17} aria-hidden />
      </button>
      <span className="sidebar-rail-gap" />
      <button
        type="button"
        className="rail-button"
        title={t.sidebar.newChapter}
        aria-label={t.sidebar.newChapter}
        onClick={props.onAddChapter}
      >
        <Plus size={18} aria-hidden />
      </button>
    </nav>
  );
}
