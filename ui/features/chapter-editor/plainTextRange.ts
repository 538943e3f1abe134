import type { Node as ProseMirrorNode } from "@tiptap/pm/model";
import type { EntityNameResolver } from "../rich-text/entityNameResolver";
import { mentionText } from "../rich-text/mentionText";
import { ENTITY_MENTION } from "../rich-text/RichTextDocument";
import type { TextMatch } from "../../frame/TextMatch";

/** A run of the plain text that stands for document content: a text node's characters, or a mention. */
interface Piece {
  plainStart: number;
  length: number;
  /** Document position of the run's first character, or of the mention node. */
  position: number;
  isMention: boolean;
}

// The plain text as `docPlainText` writes it (a space before every child), with where each run came from.
function plainTextPieces(doc: ProseMirrorNode, resolveName: EntityNameResolver) {
  const pieces: Piece[] = [];
  let text = "";
  const visit = (node: ProseMirrorNode, contentStart: number) => {
    node.forEach((child, offset) => {
      text += " ";
      const position = contentStart + offset;
      const isMention = child.type.name === ENTITY_MENTION;
      if (isMention || child.isText) {
        const shown = isMention ? mentionText({ type: ENTITY_MENTION, attrs: child.attrs }, resolveName) : child.text!;
        pieces.push({ plainStart: text.length, length: shown.length, position, isMention });
        text += shown;
      } else {
        visit(child, position + 1);
      }
    });
  };
  visit(doc, 0);
  return { pieces, text };
}

/**
 * The document range of a match in the trimmed plain text of the document, the text search reads, or null when
 * the match lies outside it. A match that begins or ends on the space between two runs is taken to the run's edge;
 * one that touches a mention takes the whole mention.
 */
export function plainTextRange(
  doc: ProseMirrorNode,
  match: TextMatch,
  resolveName: EntityNameResolver,
): { from: number; to: number } | null {
  const { pieces, text } = plainTextPieces(doc, resolveName);
  const leading = text.length - text.trimStart().length;
  const first = leading + match.start;
  const last = leading + match.end - 1;
  const startPiece = pieces.find((piece) => piece.plainStart + piece.length > first);
  const endPiece = pieces.findLast((piece) => piece.plainStart <= last);
  if (startPiece === undefined || endPiece === undefined || match.end <= match.start) return null;
  const from = startPiece.isMention ? startPiece.position : startPiece.position + Math.max(0, first - startPiece.plainStart);
  const to = endPiece.isMention
    ? endPiece.position + 1
    : endPiece.position + Math.min(endPiece.length, last - endPiece.plainStart + 1);
  return from < to ? { from, to } : null;
}
