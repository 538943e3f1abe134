import type { Node as ProseMirrorNode } from "@tiptap/pm/model";
import type { RichTextDocument, RichTextNode } from "../rich-text/RichTextDocument";

/**
 * The editor's document as JSON, equal to its `toJSON`, with the JSON of every top-level block that did not
 * change taken from the last call. The editor's blocks are immutable and shared between versions, so after a
 * keystroke only the edited block is serialised again, and readers that remember results per block (the word
 * count) recount only that one.
 */
export function documentJson(doc: ProseMirrorNode, blocks: WeakMap<ProseMirrorNode, RichTextNode>): RichTextDocument {
  const json = { type: "doc" } as RichTextDocument;
  if (Object.keys(doc.attrs).length > 0) json.attrs = doc.attrs;
  if (doc.content.size > 0) {
    json.content = [];
    doc.forEach((block) => {
      let blockJson = blocks.get(block);
      if (blockJson === undefined) {
        blockJson = block.toJSON() as RichTextNode;
        blocks.set(block, blockJson);
      }
      json.content!.push(blockJson);
    });
  }
  return json;
}

/**
 * Remembers, as the JSON of each top-level block the editor shows, the stored block it was read from when the
 * JSON of the two is exactly the same, so that `documentJson` hands out the stored blocks themselves until they
 * change. `applied` is the document that was given to the editor; a block shown that is not the applied one at
 * its place is left as it is.
 */
export function rememberStoredBlocks(
  shown: ProseMirrorNode,
  applied: ProseMirrorNode,
  stored: RichTextDocument,
  blocks: WeakMap<ProseMirrorNode, RichTextNode>,
): void {
  const storedBlocks = stored.content ?? [];
  shown.forEach((block, _offset, index) => {
    const storedBlock = storedBlocks[index];
    if (storedBlock === undefined || index >= applied.childCount || applied.child(index) !== block) return;
    if (JSON.stringify(block.toJSON()) === JSON.stringify(storedBlock)) blocks.set(block, storedBlock);
  });
}
