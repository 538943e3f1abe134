import { watchDictionary } from "../../i18n";
import type { Category } from "../universe/model";

export interface CategoryFilterProps {
  categories: readonly Category[];
  selectedCategoryIds: ReadonlySet<string>;
  onChange(selected: ReadonlySet<string>): void;
}

/** The pills that narrow entity results to some categories: "all" clears the choice, a category toggles. */
export function CategoryFilter({ categories, selectedCategoryIds, onChange }: CategoryFilterProps) {
  const t = watchDictionary();
  const toggle = (categoryId: string) => {
    const next = new Set(selectedCategoryIds);
    if (!next.delete(categoryId)) next.add(categoryId);
    onChange(next);
  };
  return (
    <div className="search-filters">
      <span className="form-label">{t.search.category}</span>
      <button
        type="button"
        className={selectedCategoryIds.size === 0 ? "filter-pill active" : "filter-pill"}
        onClick={() => onChange(new Set())}
      >
        {t.search.all}
      </button>
      {categories.map((category) => {
        const selected = selectedCategoryIds.has(category.id);
        return (
          <button
            key={category.id}
            type="button"
            className="filter-pill"
            style={selected ? { background: category.color, color: "white" } : undefined}
            aria-pressed={selected}
            onClick={() => toggle(category.id)}
          >
            {selected ? `${category.name} ✓` : category.name}
          </button>
        );
      })}
    </div>
  );
}
