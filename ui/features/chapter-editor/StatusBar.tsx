import { useMemo } from "react";
import { watchDictionary } from "../../i18n";
import { countWords } from "../rich-text/countWords";
import { EMPTY_DOC } from "../rich-text/emptyDoc";
import { entityNameResolver } from "../rich-text/entityNameResolver";
import type { RichTextNode } from "../rich-text/RichTextDocument";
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
  // A document's words are the sum of its blocks' words (it has no text of its own). The editor reuses the JSON of unchanged blocks, so
  // per block counts stay valid until the names that mentions resolve to change (entities, or the language of
  // the removed-entity text).
  const counter = useMemo(() => {
    const resolveName = entityNameResolver({ entities });
    const counted = new WeakMap<RichTextNode, number>();
    return (block: RichTextNode) => {
      let words = counted.get(block);
      if (words === undefined) {
        words = countWords(block, resolveName);
        counted.set(block, words);
      }
      return words;
    };
  }, [entities, t]);
  const content = useChapter(chapterId)?.content ?? EMPTY_DOC;
  const words = useMemo(() => (content.content ?? []).reduce((sum, block) => sum + counter(block), 0), [content, counter]);
  return <footer className="status-bar">{t.editor.wordCount(words)}</footer>;
}
