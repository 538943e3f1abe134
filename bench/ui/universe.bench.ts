// @vitest-environment node
// Run with: npx vitest bench --run bench/ui
import { bench, describe } from "vitest";
import { countWords } from "../../ui/features/rich-text/countWords";
import { entityNameResolver } from "../../ui/features/rich-text/entityNameResolver";
import type { RichTextDocument } from "../../ui/features/rich-text/RichTextDocument";
import { totalWords } from "../../ui/features/rich-text/totalWords";
import { decodeSnapshot, encodeSnapshotData } from "../../ui/features/snapshots/snapshotCodec";
import { buildSnapshotPayload, snapshotPayloadText } from "../../ui/features/snapshots/snapshotPayload";
import { withVersionSnapshot } from "../../ui/features/snapshots/withVersionSnapshot";
import { createUniverseStore } from "../../ui/features/universe/store";
import { generateUniverse, TOTAL_WORDS } from "./generateUniverse";

const universe = generateUniverse();
const counted = totalWords(universe);
// Mentions resolve to the generated two-word names, so the count is exact.
if (counted !== TOTAL_WORDS) throw new Error(`generated ${counted} words, not ${TOTAL_WORDS}`);
const payloadText = snapshotPayloadText(buildSnapshotPayload(universe));
console.log(`snapshot payload: ${(payloadText.length / 1e6).toFixed(1)} million characters`);

describe("universe of 400,000 words, 120 chapters, 800 entities", () => {
  bench("countWords of every chapter", () => {
    const resolveName = entityNameResolver(universe);
    for (const chapter of universe.chapters) countWords(chapter.content, resolveName);
  });

  const store = createUniverseStore();
  store.getState().setUniverse(universe, "/bench.fabulano");
  store.getState().recordWritingProgress();
  const longChapter = universe.chapters[0];
  const paragraphs = longChapter.content.content!;
  let turn = 0;
  // Each update hands over a new document, as the editor does, one word longer or shorter than the last.
  bench("updateChapter of the 50,000-word chapter, then recordWritingProgress", () => {
    turn = 1 - turn;
    const lastParagraph = paragraphs.at(-1)!;
    const edited = { ...lastParagraph, content: [...lastParagraph.content!, { type: "text", text: " fim" }] };
    const content: RichTextDocument = {
      type: "doc",
      content: turn === 1 ? [...paragraphs.slice(0, -1), edited] : [...paragraphs],
    };
    store.getState().updateChapter(longChapter.id, { content });
    store.getState().recordWritingProgress();
  });

  bench("withVersionSnapshot of the whole universe, then decodeSnapshot", () => {
    const recorded = withVersionSnapshot(universe);
    decodeSnapshot(recorded.versionSnapshots![0]);
  });

  // The share of the snapshot that is compression alone.
  bench("encodeSnapshotData of the payload text", () => {
    encodeSnapshotData(payloadText);
  });
});
