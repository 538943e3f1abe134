import { memo, useEffect, useState, type ReactNode } from "react";
import { House } from "lucide-react";
import { watchDictionary } from "../../i18n";
import { watchNarrowLayout } from "../watchNarrowLayout";
import { CategoryDialog, type CategoryDialogMode } from "./CategoryDialog";
import { CategorySection } from "./CategorySection";
import { ChapterSection } from "./ChapterSection";
import { SidebarFooter } from "./SidebarFooter";
import { SidebarNavLink } from "./SidebarNavLink";
import { SidebarRail } from "./SidebarRail";
import { TagSection } from "./TagSection";
import { useCollapsedSections } from "./useCollapsedSections";
import { useSidebarLists } from "./useSidebarLists";

export interface SidebarProps {
  selectedChapterId: string | null;
  selectedEntityId: string | null;
  selectedTagId: string | null;
  searchOpen: boolean;
  statsOpen: boolean;
  mapOpen: boolean;
  settingsOpen: boolean;
  overviewOpen: boolean;
  onOpenOverview(): void;
  onOpenMap(): void;
  onSelectChapter(id: string): void;
  onSelectEntity(id: string): void;
  onSelectTag(id: string): void;
  onOpenSearch(): void;
  onOpenStats(): void;
  onOpenSettings(): void;
  onAddChapter(): void;
  onAddEntity(categoryId: string): void;
  /** The publishing rail while the publishing page is open: it stands in place of the lists. */
  publishRail: ReactNode;
}

/**
 * The open universe's chapters, categories with their entities, and tags, with links to the other
 * views. In the narrow layout a rail of four buttons, with the sidebar as a drawer beside it. It
 * redraws only when what it shows changes, not with every keystroke in a text.
 */
export const Sidebar = memo(function Sidebar(props: SidebarProps) {
  const t = watchDictionary();
  const lists = useSidebarLists();
  const narrow = watchNarrowLayout();
  const [drawerOpen, setDrawerOpen] = useState(false);
  const [categoryDialog, setCategoryDialog] = useState<CategoryDialogMode | null>(null);
  const sections = useCollapsedSections();
  const drawerShown = narrow && drawerOpen;

  // Back in the wide layout the drawer is gone; narrowing again starts with it closed.
  useEffect(() => {
    if (!narrow) setDrawerOpen(false);
  }, [narrow]);

  useEffect(() => {
    // The category dialog takes Escape for itself while it is open.
    if (!drawerShown || categoryDialog !== null) return;
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== "Escape") return;
      // Taken: Escape closes the drawer and nothing behind it.
      event.preventDefault();
      setDrawerOpen(false);
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, [drawerShown, categoryDialog]);

  if (lists === null) return null;

  const closingDrawer =
    <Args extends unknown[]>(action: (...args: Args) => void) =>
    (...args: Args) => {
      action(...args);
      setDrawerOpen(false);
    };

  const listing = (
    <>
      <ChapterSection
        chapters={lists.chapters}
        selectedChapterId={props.selectedChapterId}
        expanded={!sections.isCollapsed("chapters")}
        onToggle={() => sections.toggle("chapters")}
        onAddChapter={props.onAddChapter}
        onSelectChapter={closingDrawer(props.onSelectChapter)}
      />
      <CategorySection
        categories={lists.categories}
        entities={lists.entities}
        selectedEntityId={props.selectedEntityId}
        sections={sections}
        onNewCategory={() => setCategoryDialog({ mode: "create" })}
        onEditCategory={(category) => setCategoryDialog({ mode: "edit", category })}
        onAddEntity={props.onAddEntity}
        onSelectEntity={closingDrawer(props.onSelectEntity)}
      />
      <TagSection
        tags={lists.tags}
        chapters={lists.chapters}
        entities={lists.entities}
        selectedTagId={props.selectedTagId}
        expanded={!sections.isCollapsed("tags")}
        onToggle={() => sections.toggle("tags")}
        onSelectTag={closingDrawer(props.onSelectTag)}
      />
    </>
  );

  const sidebarClass = narrow ? `sidebar sidebar-drawer${drawerShown ? " open" : ""}` : "sidebar";

  return (
    <>
      {narrow && (
        <SidebarRail
          drawerOpen={drawerShown}
          overviewOpen={props.overviewOpen}
          searchOpen={props.searchOpen}
          onToggleDrawer={() => setDrawerOpen(!drawerOpen)}
          onOpenOverview={closingDrawer(props.onOpenOverview)}
          onOpenSearch={closingDrawer(props.onOpenSearch)}
          onAddChapter={props.onAddChapter}
        />
      )}
      {drawerShown && <div className="sidebar-scrim" onClick={() => setDrawerOpen(false)} />}
      <aside className={sidebarClass} aria-hidden={narrow && !drawerShown ? true : undefined} inert={narrow && !drawerShown}>
        <nav className="sidebar-nav">
          {!narrow && (
            <SidebarNavLink active={props.overviewOpen} icon={House} label={t.sidebar.overview} onClick={props.onOpenOverview} />
          )}
          {props.publishRail ?? listing}
        </nav>
        <SidebarFooter
          mapOpen={props.mapOpen}
          statsOpen={props.statsOpen}
          settingsOpen={props.settingsOpen}
          onOpenMap={closingDrawer(props.onOpenMap)}
          onOpenStats={closingDrawer(props.onOpenStats)}
          onOpenSettings={closingDrawer(props.onOpenSettings)}
        />
      </aside>
      {categoryDialog !== null && <CategoryDialog dialog={categoryDialog} onClose={() => setCategoryDialog(null)} />}
    </>
  );
});
