import { chaptersInReadingOrder, type Chapter } from "../../features/universe";
import { watchDictionary } from "../../i18n";
import { ChapterRow } from "./ChapterRow";
import { SectionToggle } from "./SectionToggle";
import { SidebarAddButton } from "./SidebarAddButton";

export interface ChapterSectionProps {
  chapters: readonly Chapter[];
  selectedChapterId: string | null;
  expanded: boolean;
  onToggle(): void;
  onAddChapter(): void;
  onSelectChapter(id: string): void;
}

export function ChapterSection(props: ChapterSectionProps) {
  const t = watchDictionary();
  const chapters = chaptersInReadingOrder(props.chapters);
  return (
    <section className="sidebar-section">
      <div className="sidebar-section-heading">
        <SectionToggle expanded={props.expanded} onToggle={props.onToggle}>
          <h2>{t.sidebar.chapters}</h2>
        </SectionToggle>
        <SidebarAddButton label={t.sidebar.newChapter} onClick={props.onAddChapter} />
      </div>
      {props.expanded && (
        <div className="sidebar-list">
          {chapters.length === 0 ? (
            <div className="sidebar-empty">{t.sidebar.noChapters}</div>
          ) : (
            chapters.map((chapter) => (
              <ChapterRow
                key={chapter.id}
                chapter={chapter}
                active={chapter.id === props.selectedChapterId}
                onSelect={() => props.onSelectChapter(chapter.id)}
              />
            ))
          )}
        </div>
      )}
    </section>
  );
}
