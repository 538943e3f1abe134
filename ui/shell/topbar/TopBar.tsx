import { BookOpen, Search } from "lucide-react";
import { memo } from "react";
import { watchDictionary } from "../../i18n";
import { ProjectMenu, type ProjectMenuActions } from "./ProjectMenu";
import { shownName } from "../../frame/shownName";

export interface TopBarProps extends ProjectMenuActions {
  universeName: string;
  isDirty: boolean;
  searchOpen: boolean;
  bookOpen: boolean;
  onOpenSearch(): void;
  onOpenBook(): void;
  onCloseBook(): void;
}

/**
 * The bar above the shell: the universe's name and unsaved mark, Publish (which also closes the publishing page),
 * Search and the project menu. A keystroke changes none of what it shows, so it is not drawn again for one.
 */
export const TopBar = memo(function TopBar({
  universeName,
  isDirty,
  searchOpen,
  bookOpen,
  onOpenSearch,
  onOpenBook,
  onCloseBook,
  ...menu
}: TopBarProps) {
  const t = watchDictionary();
  return (
    <header className="top-bar">
      <span className="universe-name">{shownName(universeName)}</span>
      {isDirty && <span className="dirty-dot" title={t.topBar.unsaved} aria-label={t.topBar.unsaved} role="img" />}
      <button
        type="button"
        className={bookOpen ? "top-bar-search active" : "top-bar-search"}
        title={t.publish.open}
        aria-label={t.publish.open}
        aria-pressed={bookOpen}
        onClick={bookOpen ? onCloseBook : onOpenBook}
      >
        <BookOpen size={14} aria-hidden />
        <span className="top-bar-search-label">{t.publish.open}</span>
      </button>
      <span className="top-bar-gap" />
      <button
        type="button"
        className={searchOpen ? "top-bar-search active" : "top-bar-search"}
        aria-label={t.sidebar.search}
        onClick={onOpenSearch}
      >
        <Search size={14} aria-hidden />
        <span className="top-bar-search-label">{t.sidebar.search}</span>
      </button>
      <ProjectMenu {...menu} />
    </header>
  );
});
