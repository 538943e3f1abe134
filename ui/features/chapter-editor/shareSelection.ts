import type { Editor } from "@tiptap/core";
import { entityNameResolver } from "../rich-text/entityNameResolver";
import { universeStore } from "../universe/store";
import { readUniverse } from "../universe/read/readUniverse";
import { selectedText } from "./selectedText";

/** Hands the selected passage, with mentions as their entities' current names, to the share action. */
export function shareSelection(editor: Editor, shareQuote: ((text: string) => void) | undefined): void {
  if (shareQuote === undefined) return;
  const resolveName = entityNameResolver(readUniverse(universeStore.getState().universe) ?? { entities: [] });
  const text = selectedText(editor.state, resolveName);
  if (text !== "") shareQuote(text);
}
