export { cardFromExcerpt, entityCard, excerptLabel, milestoneCard, quoteCard } from "./cardContents";
export type { ShareCardContent } from "./ShareCardContent";
export { ShareCardDialog, type ShareCardDialogProps } from "./ShareCardDialog";
