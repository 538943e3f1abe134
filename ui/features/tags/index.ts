export { recordsNamedLike } from "./recordsNamedLike";
export { TagPage, type TagPageProps } from "./TagPage";
export { TagPicker, type TagPickerProps } from "./TagPicker";
export { tagPickerActions, type TagPickerActions } from "./tagPickerActions";
