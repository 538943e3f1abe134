import type { Chapter, Entity, Tag } from "../../features/universe";
import { watchDictionary } from "../../i18n";
import { keyboardActivationAttributes } from "../../frame/keyboardActivationAttributes";
import { SectionToggle } from "./SectionToggle";

export interface TagSectionProps {
  tags: readonly Tag[];
  chapters: readonly Chapter[];
  entities: readonly Entity[];
  selectedTagId: string | null;
  expanded: boolean;
  onToggle(): void;
  onSelectTag(id: string): void;
}

/** How many chapters and entities carry the tag. */
function taggedCount(tagId: string, chapters: readonly Chapter[], entities: readonly Entity[]): number {
  const carries = (record: { tags: string[] }) => record.tags.includes(tagId);
  return chapters.filter(carries).length + entities.filter(carries).length;
}

export function TagSection(props: TagSectionProps) {
  const t = watchDictionary();
  return (
    <section className="sidebar-section">
      <div className="sidebar-section-heading">
        <SectionToggle expanded={props.expanded} onToggle={props.onToggle}>
          <h2>{t.sidebar.tags}</h2>
        </SectionToggle>
      </div>
      {props.expanded &&
        (props.tags.length === 0 ? (
          <div className="sidebar-list">
            <div className="sidebar-empty">{t.sidebar.noTags}</div>
          </div>
        ) : (
          <div className="sidebar-list sidebar-tags">
            {props.tags.map((tag) => (
              <span
                key={tag.id}
                className={tag.id === props.selectedTagId ? "tag-chip active" : "tag-chip"}
                {...keyboardActivationAttributes(() => props.onSelectTag(tag.id))}
                onClick={() => props.onSelectTag(tag.id)}
              >
                {tag.name} <span className="tag-count">{taggedCount(tag.id, props.chapters, props.entities)}</span>
              </span>
            ))}
          </div>
        ))}
    </section>
  );
}
