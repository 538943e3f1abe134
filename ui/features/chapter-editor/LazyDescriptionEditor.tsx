import type { RichTextDocument } from "../rich-text/RichTextDocument";
import { LazyChapterEditor } from "./LazyChapterEditor";

export interface LazyDescriptionEditorProps {
  content: RichTextDocument;
  onChange(content: RichTextDocument): void;
}

/** The reduced form of the editor, for entity descriptions: no selection actions, highlight or scroll reset. */
export function LazyDescriptionEditor({ content, onChange }: LazyDescriptionEditorProps) {
  return <LazyChapterEditor content={content} onChange={onChange} />;
}
