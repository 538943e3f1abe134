import type { CSSProperties } from "react";
import type { UiDictionary } from "../../i18n/UiDictionary";
import type { Category } from "../universe/model";
import type { MapMode } from "./mapSpace";
import { visibleCategoryCount } from "./shownGraphs";

export interface MapControlsProps {
  t: UiDictionary;
  mode: MapMode;
  depth: number;
  coMentions: boolean;
  coMentionCount: number;
  categories: readonly Category[];
  hidden: ReadonlySet<string>;
  onDepth(depth: number): void;
  onToggleCoMentions(): void;
  onToggleCategory(categoryId: string): void;
  /** A category's control is pressed: its toggle is likely to follow. */
  onPressCategory(categoryId: string): void;
  onZoom(direction: 1 | -1): void;
}

const DEPTHS = [1, 2];

export function MapControls(props: MapControlsProps) {
  const { t, mode, categories, hidden } = props;
  return (
    <div className="map-controls">
      {mode === "focus" && (
        <div className="map-control">
          <span className="map-control-label">{t.map.depth}</span>
          {DEPTHS.map((depth) => (
            <button
              key={depth}
              type="button"
              className={depth === props.depth ? "map-chip active" : "map-chip"}
              aria-pressed={depth === props.depth}
              onClick={() => props.onDepth(depth)}
            >
              {depth}
            </button>
          ))}
        </div>
      )}
      {mode !== "chapters" && (
        <button
          type="button"
          className={props.coMentions ? "map-chip wide active" : "map-chip wide"}
          aria-pressed={props.coMentions}
          onClick={props.onToggleCoMentions}
        >
          {t.map.mentionsLayer(props.coMentionCount)}
        </button>
      )}
      <div className="map-control map-categories">
        <span className="map-control-label">{t.map.categories(visibleCategoryCount(categories, hidden), categories.length)}</span>
        {categories.map((category) => {
          const off = hidden.has(category.id);
          return (
            <button
              key={category.id}
              type="button"
              className={off ? "map-cat off" : "map-cat"}
              aria-pressed={!off}
              title={category.name}
              style={{ "--cat-color": category.color } as CSSProperties}
              onPointerDown={(event) => event.button === 0 && props.onPressCategory(category.id)}
              onClick={() => props.onToggleCategory(category.id)}
            >
              <span className="map-cat-dot" />
              {category.name}
            </button>
          );
        })}
      </div>
      <div className="map-control map-zoom">
        <button type="button" className="map-chip" aria-label={t.map.zoomOut} onClick={() => props.onZoom(-1)}>
          {"\u2212"}
        </button>
        <button type="button" className="map-chip" aria-label={t.map.zoomIn} onClick={() => props.onZoom(1)}>
          +
        </button>
      </div>
    </div>
  );
}
