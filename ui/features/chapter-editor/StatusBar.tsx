import { useMemo } from "react";
import { watchDictionary } from "../../i18n";
import { blockWordCounter } from "../rich-text/blockWordCounter";
import { EMPTY_DOC } from "../rich-text/emptyDoc";
import { entityNameResolver } from "../rich-text/entityNameResolver";
import type { Entity } from "../universe/model";
import { useUniverseStore } from "../universe/store";
import { readUniverse } from "../universe/read/readUniverse";
import { useChapter } from "./useChapter";

const NO_ENTITIES: Entity[] = [];

export interface StatusBarProps {
  /** The id of the chapter shown. */
  chapterId: string;
}

/** The footer below the chapter pane with the chapter's word count, mentions counted as the names they show. */
export function StatusBar({ chapterId }: StatusBarProps) {
  const t = watchDictionary();
  const entities = useUniverseStore((state) => readUniverse(state.universe)?.entities ?? NO_ENTITIES);
  // The editor reuses the JSON of unchanged blocks, so per block counts stay valid until the names that mentions
  // resolve to change (entities, or the language of the removed-entity text).
  const counter = useMemo(() => blockWordCounter(entityNameResolver({ entities })), [entities, t]);
  const content = useChapter(chapterId)?.content ?? EMPTY_DOC;
  const words = useMemo(() => counter(content), [content, counter]);
  return <footer className="status-bar">{t.editor.wordCount(words)}</footer>;
}
