import type { RichTextNode } from "../../../rich-text/RichTextDocument";

/** How one writer writes each node type it knows; `other` writes every type outside the table. */
export interface NodeTable<Context, Result> {
  types: Readonly<Record<string, (node: RichTextNode, context: Context) => Result>>;
  other: (node: RichTextNode, context: Context) => Result;
}

/** Writes a node through the table's entry for its type. */
export function writeNode<Context, Result>(table: NodeTable<Context, Result>, node: RichTextNode, context: Context): Result {
  const write = Object.hasOwn(table.types, node.type) ? table.types[node.type] : table.other;
  return write(node, context);
}

/** True for the node types that stand inside a paragraph. */
export function isInlineNode(node: RichTextNode): boolean {
  return node.type === "text" || node.type === "hardBreak" || node.type === "entityMention";
}
