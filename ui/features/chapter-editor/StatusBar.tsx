import { useMemo } from "react";
import { watchDictionary } from "../../i18n";
import { countWords } from "../rich-text/countWords";
import { entityNameResolver } from "../rich-text/entityNameResolver";
import type { Chapter, Entity } from "../universe/model";
import { useUniverseStore } from "../universe/store";

const NO_ENTITIES: Entity[] = [];

export interface StatusBarProps {
  /** The chapter shown. */
  chapter: Chapter;
}

/** The footer below the chapter pane with the chapter's word count, mentions counted as the names they show. */
export function StatusBar({ chapter }: StatusBarProps) {
  const t = watchDictionary();
  const entities = useUniverseStore((state) => state.universe?.entities ?? NO_ENTITIES);
  // The resolver's removed-entity text follows the language, hence the dictionary among the inputs.
  const words = useMemo(() => countWords(chapter.content, entityNameResolver({ entities })), [chapter.content, entities, t]);
  return <footer className="status-bar">{t.editor.wordCount(words)}</footer>;
}
