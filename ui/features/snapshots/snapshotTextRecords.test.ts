// @vitest-environment node
import { describe, expect, it } from "vitest";
import { doc, paragraph, text } from "../rich-text/testDocuments";
import type { RichTextDocument, RichTextNode } from "../rich-text/RichTextDocument";
import { SnapshotDecodeError } from "./snapshotCodec";
import { cutTextRecords, snapshotTextKey, snapshotTextRecords, textRecordReader } from "./snapshotTextRecords";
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
const parsedRecords = (texts: Map<string, string>) => new Map([...texts].map(([key, json]) => [key, JSON.parse(json)]));
const wholeParse = (of: SnapshotPayload) =>
  new Map(
    (["chapters", "entities"] as const).flatMap((list) =>
      of[list].map((record) => [snapshotTextKey(list, record.id), record] as const),
    ),
  );

describe("snapshotTextRecords", () => {
  it("cuts out of the written text every record a whole parse finds, each under its list and id", () => {
    const cut = cutTextRecords(written);
    expect([...cut!.keys()]).toEqual(["chapters c1", "chapters c2", "chapters c3", "entities e1", "entities e2"]);
    expect(parsedRecords(cut!)).toEqual(wholeParse(payload));
  });

  it("finds no record where a node's attributes carry an id, nor in empty lists", () => {
    expect(cutTextRecords(written)!.has("entities c1")).toBe(false);
    expect(cutTextRecords(written)!.has("chapters e1")).toBe(false);
    expect(cutTextRecords(JSON.stringify({ chapters: [], entities: [] }))).toEqual(new Map());
  });

  const twice: SnapshotPayload = { chapters: [{ id: "c1" }, { id: "c1", content: doc() as RichTextDocument }], entities: [] };
  it.each([
    ["JSON laid out with spaces", JSON.stringify(payload, null, 1), payload],
    ["keys in another order", JSON.stringify({ entities: payload.entities, chapters: payload.chapters }), payload],
    ["one identifier on two records", JSON.stringify(twice), { chapters: [twice.chapters[0]], entities: [] }],
  ])("leaves %s to a whole parse, which finds the same records", (_name, layout, expected) => {
    expect(cutTextRecords(layout)).toBeNull();
    expect(parsedRecords(snapshotTextRecords(layout))).toEqual(wholeParse(expected));
  });

  it("fails as decoding does when a record does not close", () => {
    const broken = written.slice(0, written.indexOf('"c2"'));
    expect(cutTextRecords(broken)).toBeNull();
    expect(() => snapshotTextRecords(broken)).toThrow(SnapshotDecodeError);
  });
});

describe("textRecordReader", () => {
  const record = (content: unknown) => JSON.stringify({ id: "c1", content });
  const shared = paragraph(text("o mesmo começo"));
  it.each([
    ["as the snapshot writer lays it out", record(tricky)],
    ["with an empty text", record(doc())],
    ["with no text", JSON.stringify({ id: "c1" })],
    ["with attributes on the document", record({ ...doc(shared), attrs: { a: 1 } })],
    ["with another list after the blocks", record({ type: "doc", content: [shared], more: [shared] })],
    ["laid out with spaces", JSON.stringify({ id: "c1", content: doc(shared, shared) }, null, 1)],
    ["of another text", JSON.stringify({ id: "c2", content: doc(shared) })],
    ["with a comma after the last block", record(doc(shared)).replace("]}}", ",]}}")],
    ["with a block that does not close", record(doc(shared)).replace('"}]}]}}', '"}]]}}')],
    ["that is no JSON", "{"],
  ])("reads a record %s as a whole parse does", (_name, json) => {
    let whole: unknown = null;
    try {
      whole = JSON.parse(json);
    } catch {}
    const expected = typeof whole === "object" && whole !== null && (whole as { id?: string }).id === "c1" ? whole : null;
    expect(textRecordReader()(json, "c1")).toEqual(expected);
  });

  it("gives a block that reads as one it read before as that same object", () => {
    const read = textRecordReader();
    const older = read(record(doc(shared, paragraph(text("um fim")))), "c1")!.content!.content!;
    const newer = read(record(doc(shared, paragraph(text("outro fim")))), "c1")!.content!.content!;
    expect(newer[0]).toBe(older[0]);
    expect(newer[1]).not.toBe(older[1]);
    expect(textRecordReader()(record(doc(shared)), "c1")!.content!.content![0]).not.toBe(older[0]);
  });
});
