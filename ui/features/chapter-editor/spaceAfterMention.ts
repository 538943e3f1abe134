import { Plugin, TextSelection } from "@tiptap/pm/state";
import type { EditorView } from "@tiptap/pm/view";
import { ENTITY_MENTION } from "../rich-text/RichTextDocument";

const SPACE = " ";

/**
 * A space typed right after a mention, which brings a space of its own, takes that space's place instead of
 * doubling it: typed after it, it is dropped; typed between the chip and it, the caret steps over it.
 */
function typeSpaceAfterMention(view: EditorView, from: number, to: number, text: string): boolean {
  if (text !== SPACE || from !== to) return false;
  const { doc } = view.state;
  const at = doc.resolve(from);
  const isMention = (node: typeof at.nodeBefore) => node?.type.name === ENTITY_MENTION;
  if (isMention(at.nodeBefore) && at.nodeAfter?.isText && at.nodeAfter.text!.startsWith(SPACE)) {
    view.dispatch(view.state.tr.setSelection(TextSelection.create(doc, from + 1)).scrollIntoView());
    return true;
  }
  if (from - 1 < at.start() || doc.textBetween(from - 1, from) !== SPACE) return false;
  return isMention(doc.resolve(from - 1).nodeBefore);
}

/** The editor's handling of a space typed after a mention. */
export const spaceAfterMention = () => new Plugin({ props: { handleTextInput: typeSpaceAfterMention } });
