import type { RichTextDocument } from "../rich-text/RichTextDocument";
import { nextTask } from "../../frame/nextTask";
import { taskEvery } from "../../frame/taskEvery";
import {
  inflateSnapshotText,
  parseSnapshotPayload,
  SnapshotDecodeError,
  snapshotTextKey,
  snapshotTextsInMemory,
  textRecordReader,
  type SnapshotPayload,
  type SnapshotText,
  type SnapshotTexts,
  type TextRecordReader,
  type VersionSnapshot,
} from "../snapshots";
import { universeStore } from "../universe/store";
import { readRichText } from "../universe/read/readRichText";
import { readUniverse } from "../universe/read/readUniverse";
import type { ContentVersion } from "./ContentVersion";

/** Picks one text out of a decoded snapshot; undefined when the snapshot holds none. */
export type PickContent = (payload: SnapshotPayload) => RichTextDocument | undefined;

/** The record a `PickContent` picks, named so that it can be cut out of a snapshot without parsing the rest. */
export interface PickedText {
  list: keyof SnapshotPayload;
  id: string;
}

const STEP_MS = 30;

// The last text parsed out of each snapshot, so that reopening a history parses nothing. Snapshots are never
// changed, only replaced, and one text per snapshot bounds what is kept.
const lastRead = new WeakMap<VersionSnapshot, { target: string; content: RichTextDocument | undefined }>();

/**
 * The versions of one text in the open universe's snapshots, in stored order. Nothing when the universe with
 * that id is no longer the open one. A snapshot that cannot be decoded rejects the whole read, after one
 * console message naming it, so a damaged file can be told from a text without history. `target`, naming what
 * `pick` picks, lets the read take that one record from the snapshots' texts held in memory (read beside the
 * page, in the background once the world opened, or now), and a later read of the same text reuse what this
 * one parsed. Either way snapshots are decoded or parsed in steps, so the page stays responsive.
 */
const toldUnreadable = new WeakSet<VersionSnapshot>();

export async function fetchVersionHistory(universeId: string, pick: PickContent, target?: PickedText): Promise<ContentVersion[]> {
  const universe = readUniverse(universeStore.getState().universe);
  if (universe === null || universe.id !== universeId) return [];
  const targetKey = target === undefined ? undefined : snapshotTextKey(target.list, target.id);
  const snapshots = universe.versionSnapshots ?? [];
  const texts = target === undefined ? undefined : snapshotTextsInMemory(snapshots);
  const stepDue = taskEvery(STEP_MS);
  const readRecord = textRecordReader();
  const reads = snapshots.map((snapshot, index) => {
    const remembered = lastRead.get(snapshot);
    if (targetKey !== undefined && remembered?.target === targetKey) return { snapshot, content: () => remembered.content };
    if (targetKey === undefined) {
      const content = picked(snapshot, pick, target);
      content.catch(() => undefined); // Only the first failure in stored order is reported and rejects the read.
      return { snapshot, content: () => content };
    }
    // Parsed in order, in steps, so that the page draws and takes keys between a long text's versions.
    const content = async () => {
      await stepDue();
      const content = await picked(snapshot, pick, target, texts?.[index] && { texts: texts[index], readRecord });
      lastRead.set(snapshot, { target: targetKey, content: readVersionText(content) });
      return content;
    };
    return { snapshot, content };
  });
  const versions: ContentVersion[] = [];
  for (const { snapshot, content } of reads) {
    let picked: unknown;
    try {
      picked = await content();
    } catch (error) {
      // A damaged file is a case the history handles: said once for each snapshot, not at every visit.
      if (!toldUnreadable.has(snapshot)) {
        toldUnreadable.add(snapshot);
        console.warn(`Instantâneo de ${snapshot.timestamp} ilegível; o histórico mostra só o texto atual.`, error);
      }
      throw error;
    }
    const text = readVersionText(picked);
    if (text !== undefined) versions.push({ timestamp: snapshot.timestamp, content: text });
  }
  return versions;
}

async function picked(
  snapshot: VersionSnapshot,
  pick: PickContent,
  target?: PickedText,
  inMemory?: { texts: Promise<SnapshotTexts>; readRecord: TextRecordReader },
): Promise<unknown> {
  if (target === undefined || inMemory === undefined) {
    await nextTask();
    return pick(parseSnapshotPayload(await inflateSnapshotText(snapshot)));
  }
  const json = (await inMemory.texts).get(snapshotTextKey(target.list, target.id));
  if (json === undefined) return undefined;
  const record = inMemory.readRecord(json, target.id);
  if (record === null) throw new SnapshotDecodeError("registro do instantâneo ilegível");
  return record.content;
}

// A snapshot read from a file may hold anything where a text should be: it is read as the chapters' texts are.
function readVersionText(value: unknown): RichTextDocument | undefined {
  const text = readRichText(value);
  return text?.type === "doc" ? text : undefined;
}

const contentWithId = (texts: SnapshotText[], id: string) => texts.find((text) => text.id === id)?.content;

const fetchTextHistory = (universeId: string, target: PickedText) =>
  fetchVersionHistory(universeId, (payload) => contentWithId(payload[target.list], target.id), target);

export function fetchChapterHistory(universeId: string, chapterId: string): Promise<ContentVersion[]> {
  return fetchTextHistory(universeId, { list: "chapters", id: chapterId });
}

/** Snapshots hold only the entities that had a description. */
export function fetchEntityHistory(universeId: string, entityId: string): Promise<ContentVersion[]> {
  return fetchTextHistory(universeId, { list: "entities", id: entityId });
}
