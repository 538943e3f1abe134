import type { SearchSegment } from "./highlightSegments";

export interface HighlightedTextProps {
  segments: readonly SearchSegment[];
}

/** A text in its segments, the highlighted ones marked. */
export function HighlightedText({ segments }: HighlightedTextProps) {
  return (
    <>
      {segments.map((segment, index) =>
        segment.highlighted ? <mark key={index}>{segment.text}</mark> : <span key={index}>{segment.text}</span>,
      )}
    </>
  );
}
