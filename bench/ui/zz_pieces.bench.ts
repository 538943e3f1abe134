// @vitest-environment node
import { bench, describe } from "vitest";
import { totalWords } from "../../ui/features/rich-text/totalWords";
import { withVersionSnapshot } from "../../ui/features/snapshots/withVersionSnapshot";
import { buildSnapshotPayload, snapshotPayloadText } from "../../ui/features/snapshots/snapshotPayload";
import { fnv1aHex } from "../../ui/features/snapshots/fnv1aHex";
import { serializeDocumentFile, parseDocumentFile } from "../../ui/features/document-file/model";
import { generateUniverse } from "../../bench/ui/generateUniverse";
const u = generateUniverse();
const snap = withVersionSnapshot(u);
const text = serializeDocumentFile(snap);
console.log("document chars", text.length);
const payload = snapshotPayloadText(buildSnapshotPayload(u));
describe("pieces", () => {
  bench("totalWords", () => { totalWords(u); });
  bench("payload text", () => { snapshotPayloadText(buildSnapshotPayload(u)); });
  bench("fnv", () => { fnv1aHex(payload); });
  bench("withVersionSnapshot unchanged", () => { withVersionSnapshot(snap); });
  bench("serialize", () => { serializeDocumentFile(snap); });
  bench("encode", () => { new TextEncoder().encode(text); });
  bench("parse", () => { parseDocumentFile(text); });
});
