import { Fragment, type Node as ProseMirrorNode, type Schema } from "@tiptap/pm/model";
import { docPlainText } from "../rich-text/docPlainText";
import type { EntityNameResolver } from "../rich-text/entityNameResolver";
import type { RichTextDocument, RichTextNode } from "../rich-text/RichTextDocument";

/** A stored text as the editor holds it. */
export interface EditorDocument {
  doc: ProseMirrorNode;
  /**
   * False when the stored text holds what the editor cannot represent (a node or mark it does not know). Such
   * a text is shown read-only and never written back, so the stored original survives.
   */
  representable: boolean;
}

/** The node of a stored tree, or null when the schema cannot hold it as it is. */
function parsed(schema: Schema, json: RichTextNode): ProseMirrorNode | null {
  try {
    const node = schema.nodeFromJSON(json);
    node.check();
    return node;
  } catch {
    return null;
  }
}

/**
 * Turns a stored text into the editor's document. A text missing only required content (a document without
 * blocks) is filled in. A text the editor cannot represent becomes a read-only likeness: each top-level block
 * that cannot be held is shown as a paragraph of its plain text.
 */
export function toEditorDocument(schema: Schema, content: RichTextDocument, resolveName: EntityNameResolver): EditorDocument {
  const doc = parsed(schema, content) ?? filledIn(schema, content);
  if (doc !== null) return { doc, representable: true };
  console.warn("Texto com conteúdo que o editor não representa; aberto somente para leitura.");
  const blocks = (content.content ?? []).map((block) => {
    const node = parsed(schema, block);
    if (node?.type.isInGroup("block")) return node;
    const text = docPlainText(block, resolveName).trim();
    return schema.nodes.paragraph.create(null, text === "" ? null : schema.text(text));
  });
  const likeness = schema.topNodeType.createAndFill(null, Fragment.fromArray(blocks)) ?? schema.topNodeType.createAndFill()!;
  return { doc: likeness, representable: false };
}

/** The document with its missing required content filled in, or null when something in it is not known. */
function filledIn(schema: Schema, content: RichTextDocument): ProseMirrorNode | null {
  try {
    const loose = schema.nodeFromJSON(content);
    const filled = schema.topNodeType.createAndFill(loose.attrs, loose.content);
    filled?.check();
    return filled;
  } catch {
    return null;
  }
}
