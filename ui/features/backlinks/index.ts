export type { Backlink, MentionIndex } from "./Backlink";
export { buildMentionIndex } from "./buildMentionIndex";
export { chapterTimeline, shownChapterTitle, type TimelineRow } from "./chapterTimeline";
export { entityMentionTotals, type EntityMentionTotals } from "./entityMentionTotals";
