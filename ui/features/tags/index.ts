export { recordsNamedLike } from "./recordsNamedLike";
export { SuggestionList, type SuggestionListProps } from "./SuggestionList";
export { TagPage, type TagPageProps } from "./TagPage";
export { TagPicker, type TagPickerProps } from "./TagPicker";
export { tagPickerActions, type TagPickerActions } from "./tagPickerActions";
export { useSuggestionsOpen } from "./useSuggestionsOpen";
export { useSuggestionKeys } from "./useSuggestionKeys";
