import { Check } from "lucide-react";
import type { ReactNode } from "react";
import { watchDictionary } from "../../../i18n";
import type { PublishSection, RailState } from "../model";

export interface PublishRailProps {
  states: readonly RailState[];
  active: PublishSection;
  onSelect(section: PublishSection): void;
  /** The blocks under the step list. */
  children: ReactNode;
  hint: string;
}

/** The rail's frame: its title, the four steps with their done marks, the blocks and the hint. */
export function PublishRail({ states, active, onSelect, children, hint }: PublishRailProps) {
  const t = watchDictionary();
  return (
    <nav className="publish-rail" aria-label={t.publish.railTitle}>
      <div className="publish-rail-title">{t.publish.railTitle}</div>
      <div className="publish-rail-list">
        {states.map((state, index) => (
          <button
            key={state.section}
            type="button"
            className={state.section === active ? "publish-rail-item active" : "publish-rail-item"}
            aria-current={state.section === active ? "step" : undefined}
            onClick={() => onSelect(state.section)}
          >
            <span className={state.done ? "publish-rail-badge done" : "publish-rail-badge"}>
              {state.done ? <Check size={12} aria-label="✓" /> : index + 1}
            </span>
            <span className="publish-rail-name">{t.publish.sectionName[state.section]}</span>
            {state.counter !== undefined && <span className="publish-rail-counter">{state.counter}</span>}
          </button>
        ))}
      </div>
      {children}
      <div className="publish-rail-spacer" />
      <p className="publish-rail-hint">{hint}</p>
    </nav>
  );
}
