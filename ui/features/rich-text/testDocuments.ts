// Builders for small rich-text trees in tests.
import { ENTITY_MENTION, type RichTextDocument, type RichTextMark, type RichTextNode } from "./RichTextDocument";

export function doc(...content: RichTextNode[]): RichTextDocument {
  return { type: "doc", content };
}

export function paragraph(...content: RichTextNode[]): RichTextNode {
  return content.length === 0 ? { type: "paragraph" } : { type: "paragraph", content };
}

export function text(value: string, ...markTypes: string[]): RichTextNode {
  const marks: RichTextMark[] = markTypes.map((type) => ({ type }));
  return marks.length === 0 ? { type: "text", text: value } : { type: "text", marks, text: value };
}

export function mention(entityId: string | null, label: string | null = null): RichTextNode {
  return { type: ENTITY_MENTION, attrs: { entityId, label } };
}
