export { ChapterPane, type ChapterPaneProps } from "./ChapterPane";
export { LazyDescriptionEditor, type LazyDescriptionEditorProps } from "./LazyDescriptionEditor";
export { StatusBar, type StatusBarProps } from "./StatusBar";
export { replaceAsUndoableStep } from "./undoableReplacement";
