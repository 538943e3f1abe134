import { lazy, Suspense } from "react";
import type { ChapterEditorProps } from "./ChapterEditor";

// The editor and its framework load the first time a text is shown.
const ChapterEditor = lazy(() => import("./ChapterEditor"));

/** The chapter form of the editor, drawing nothing while its module loads. */
export function LazyChapterEditor(props: ChapterEditorProps) {
  return (
    <Suspense fallback={null}>
      <ChapterEditor {...props} />
    </Suspense>
  );
}
