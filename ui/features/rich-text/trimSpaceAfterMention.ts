import { ENTITY_MENTION, type RichTextNode } from "./RichTextDocument";

const SPACE_BEFORE_CLOSING_PUNCTUATION = /^\s+(?=[,.;:!?%)\]}»”’…])/;

/**
 * A copy of the tree in which a text that directly follows a mention loses the whitespace at its start when
 * closing punctuation comes right after it, so "Ana , disse" prints as "Ana, disse". Unchanged text nodes
 * stay the same values; the input is never changed.
 */
export function trimSpaceAfterMention<Tree extends RichTextNode>(node: Tree): Tree {
  const children = node.content;
  if (children === undefined || children.length === 0) return node;
  const content = children.map((child, index) => {
    const trimmed = trimSpaceAfterMention(child);
    const followsMention = index > 0 && children[index - 1].type === ENTITY_MENTION;
    return followsMention && trimmed.type === "text" ? withoutSpaceBeforePunctuation(trimmed) : trimmed;
  });
  return { ...node, content };
}

/** The text that follows a mention, without the white space at its start when closing punctuation comes next. */
export function textAfterMention(text: string): string {
  const space = SPACE_BEFORE_CLOSING_PUNCTUATION.exec(text);
  return space === null ? text : text.slice(space[0].length);
}

function withoutSpaceBeforePunctuation(textNode: RichTextNode): RichTextNode {
  const text = textNode.text ?? "";
  const trimmed = textAfterMention(text);
  return trimmed === text ? textNode : { ...textNode, text: trimmed };
}
