import { Pencil } from "lucide-react";
import type { Category, Entity } from "../../features/universe";
import { shownName } from "../../frame/shownName";
import { watchDictionary } from "../../i18n";
import { keyboardActivationAttributes } from "../../frame/keyboardActivationAttributes";
import { SectionToggle } from "./SectionToggle";
import { SidebarAddButton } from "./SidebarAddButton";
import type { CollapsedSections } from "./useCollapsedSections";

export interface CategorySectionProps {
  categories: readonly Category[];
  entities: readonly Entity[];
  selectedEntityId: string | null;
  sections: CollapsedSections;
  onNewCategory(): void;
  onEditCategory(category: Category): void;
  onAddEntity(categoryId: string): void;
  onSelectEntity(id: string): void;
}

export function CategorySection(props: CategorySectionProps) {
  const t = watchDictionary();
  const { sections } = props;
  return (
    <section className="sidebar-section">
      <div className="sidebar-section-heading">
        <SectionToggle expanded={!sections.isCollapsed("categories")} onToggle={() => sections.toggle("categories")}>
          <h2>{t.sidebar.categories}</h2>
        </SectionToggle>
        <SidebarAddButton label={t.sidebar.newCategory} onClick={props.onNewCategory} />
      </div>
      {!sections.isCollapsed("categories") &&
        props.categories.map((category) => {
          const entities = props.entities.filter((entity) => entity.categoryId === category.id);
          const expanded = !sections.isCollapsed(category.id);
          return (
            <div key={category.id} className="category-group">
              <div className="sidebar-section-heading">
                <SectionToggle className="category-label" expanded={expanded} onToggle={() => sections.toggle(category.id)}>
                  <span className="category-dot" style={{ background: category.color }} aria-hidden />
                  <span className="category-name">{shownName(category.name)}</span>
                </SectionToggle>
                <button
                  type="button"
                  className="icon-button"
                  title={t.sidebar.editCategory(category.name)}
                  aria-label={t.sidebar.editCategory(category.name)}
                  onClick={() => props.onEditCategory(category)}
                >
                  <Pencil size={12} aria-hidden />
                </button>
                <SidebarAddButton label={t.sidebar.newEntityIn(category.name)} onClick={() => props.onAddEntity(category.id)} />
              </div>
              {expanded && (
                <div className="sidebar-list">
                  {entities.length === 0 ? (
                    <div className="sidebar-empty">{t.sidebar.noEntities}</div>
                  ) : (
                    entities.map((entity) => (
                      <div
                        key={entity.id}
                        className={entity.id === props.selectedEntityId ? "entity-row active" : "entity-row"}
                        {...keyboardActivationAttributes(() => props.onSelectEntity(entity.id))}
                        onClick={() => props.onSelectEntity(entity.id)}
                      >
                        {shownName(entity.name)}
                      </div>
                    ))
                  )}
                </div>
              )}
            </div>
          );
        })}
    </section>
  );
}
