// @vitest-environment node
import { describe, expect, it } from "vitest";
import { doc, paragraph, text } from "../rich-text/testDocuments";
import type { RichTextDocument, RichTextNode } from "../rich-text/RichTextDocument";
import { snapshotTextRecord } from "./snapshotTextRecord";
import type { SnapshotPayload } from "./VersionSnapshot";

// A node whose attributes carry an identifier, as anchors do: an object opening with `{"id":` under a key.
const anchorOf = (id: string): RichTextNode => ({ type: "anchor", attrs: { id } });
// Texts that spell the openings the cut looks for, quotes and backslashes included.
const tricky = doc(paragraph(text('{"id":"e1","content":{"type":"doc"}}],"entities":[ \\"x\\\\" } {')));
const payload: SnapshotPayload = {
  chapters: [
    { id: "c1", content: doc(paragraph(text("Ana chega"), anchorOf("e1"))) },
    { id: "c2" },
    { id: "c3", content: tricky },
  ],
  entities: [
    { id: "e1", content: doc(paragraph(text("a heroína"))) },
    { id: "e2", content: tricky },
  ],
};
const written = JSON.stringify(payload);
const parsedRecord = (list: keyof SnapshotPayload, id: string) => payload[list].find((record) => record.id === id);

describe("snapshotTextRecord", () => {
  it.each([
    ["chapters", "c1"],
    ["chapters", "c2"],
    ["chapters", "c3"],
    ["entities", "e1"],
    ["entities", "e2"],
  ] as const)("cuts out of the written text the record a whole parse finds: %s %s", (list, id) => {
    const cut = snapshotTextRecord(written, list, id);
    expect(cut?.record).toEqual(parsedRecord(list, id));
    expect(JSON.parse(cut!.json)).toEqual(parsedRecord(list, id));
  });

  it.each([
    ["an entity whose id only a chapter's node carries, looked for among chapters", "chapters", "e1"],
    ["a chapter looked for among entities", "entities", "c1"],
    ["an identifier no record has", "chapters", "c9"],
  ] as const)("finds nothing for %s", (_name, list, id) => {
    expect(snapshotTextRecord(written, list, id)).toBeUndefined();
  });

  const twice: SnapshotPayload = { chapters: [{ id: "c1" }, { id: "c1", content: doc() as RichTextDocument }], entities: [] };
  it.each([
    ["JSON laid out with spaces", JSON.stringify(payload, null, 1)],
    ["keys in another order", JSON.stringify({ entities: payload.entities, chapters: payload.chapters })],
    ["one identifier on two records", JSON.stringify(twice)],
    ["a record that does not close", written.slice(0, written.indexOf('"c2"'))],
  ])("leaves the text to a whole parse for %s", (_name, layout) => {
    expect(snapshotTextRecord(layout, "chapters", "c1")).toBeNull();
  });
});
