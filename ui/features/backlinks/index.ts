export type { Backlink, MentionIndex } from "./Backlink";
export { buildMentionIndex } from "./buildMentionIndex";
export { chapterTimeline, type TimelineRow } from "./chapterTimeline";
