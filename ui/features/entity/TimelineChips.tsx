import { watchDictionary } from "../../i18n";
import { NavigationRequestStore } from "../../frame/NavigationRequestStore";
import { keyboardActivationAttributes } from "../../frame/keyboardActivationAttributes";
import type { TimelineRow } from "../backlinks";

export interface TimelineChipsProps {
  entityId: string;
  timeline: readonly TimelineRow[];
}

/** Every chapter in reading order; a chapter that mentions the entity opens at its first mention. */
export function TimelineChips({ entityId, timeline }: TimelineChipsProps) {
  const t = watchDictionary();
  return (
    <section className="entity-sidebar-section">
      <span className="entity-sidebar-label">{t.entity.timeline}</span>
      {timeline.length === 0 ? (
        <p className="placeholder-note">{t.entity.noChapters}</p>
      ) : (
        <div className="timeline-chips">
          {timeline.map((row) => {
            if (!row.mentioned) {
              return (
                <span key={row.chapterId} className="timeline-chip unmentioned" title={row.title}>
                  {row.title}
                </span>
              );
            }
            // The chip goes with the page: the chapter's text takes the keyboard, at the entity's first mention.
            const open = () => NavigationRequestStore.getState().requestChapter(row.chapterId, entityId, { focus: true });
            return (
              <span
                key={row.chapterId}
                className="timeline-chip"
                title={row.title}
                onClick={open}
                {...keyboardActivationAttributes(open)}
              >
                {row.title}
              </span>
            );
          })}
        </div>
      )}
    </section>
  );
}
