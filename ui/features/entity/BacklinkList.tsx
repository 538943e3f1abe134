import { shownName } from "../../frame/shownName";
import { watchDictionary } from "../../i18n";
import { NavigationRequestStore } from "../../frame/NavigationRequestStore";
import { keyboardActivationAttributes } from "../../frame/keyboardActivationAttributes";
import type { Backlink } from "../backlinks";

export interface BacklinkListProps {
  entityId: string;
  backlinks: readonly Backlink[];
  /** The colour of the entity's category, for the items' borders. */
  color: string | undefined;
}

/** Where the entity is mentioned, in index order, each excerpt whole. */
export function BacklinkList({ entityId, backlinks, color }: BacklinkListProps) {
  const t = watchDictionary();
  // The item goes with the page: the text or the entry it opens takes the keyboard.
  const open = (backlink: Backlink) => {
    const navigation = NavigationRequestStore.getState();
    if (backlink.sourceType === "chapter") navigation.requestChapter(backlink.sourceId, entityId, { focus: true });
    else navigation.requestEntity(backlink.sourceId, { focus: true });
  };
  return (
    <section className="entity-mentions">
      <span className="form-label">{t.entity.mentionedIn}</span>
      {backlinks.length === 0 && <p className="placeholder-note">{t.entity.noMentions}</p>}
      <ul className="backlink-list">
        {backlinks.map((backlink, index) => (
          <li
            key={index}
            className="backlink-item"
            style={{ borderLeftColor: color }}
            onClick={() => open(backlink)}
            {...keyboardActivationAttributes(() => open(backlink))}
          >
            <span className="backlink-source">{shownName(backlink.sourceTitle)}</span>
            <span className="backlink-excerpt">"{backlink.excerpt}"</span>
          </li>
        ))}
      </ul>
    </section>
  );
}
