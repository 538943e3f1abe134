import type { RichTextDocument } from "../rich-text/RichTextDocument";
import { nextTask } from "../../frame/nextTask";
import { decodeSnapshot, type SnapshotPayload, type SnapshotText, type VersionSnapshot } from "../snapshots";
import { universeStore } from "../universe/store";
import type { ContentVersion } from "./ContentVersion";

/** Picks one text out of a decoded snapshot; undefined when the snapshot holds none. */
export type PickContent = (payload: SnapshotPayload) => RichTextDocument | undefined;

// The last text read out of each snapshot, so that reopening a history decodes nothing. Snapshots are never
// changed, only replaced, and one text per snapshot bounds what is kept.
const lastRead = new WeakMap<VersionSnapshot, { target: string; content: RichTextDocument | undefined }>();

/**
 * The versions of one text in the open universe's snapshots, in stored order. Nothing when the universe with
 * that id is no longer the open one. A snapshot that cannot be decoded rejects the whole read, after one
 * console message naming it, so a damaged file can be told from a text without history. Snapshots are
 * decoded one per task, so the page stays responsive; `target`, naming what `pick` picks, lets a later read
 * of the same text reuse what this one decoded.
 */
export async function fetchVersionHistory(universeId: string, pick: PickContent, target?: string): Promise<ContentVersion[]> {
  const universe = universeStore.getState().universe;
  if (universe === null || universe.id !== universeId) return [];
  const versions: ContentVersion[] = [];
  for (const snapshot of universe.versionSnapshots ?? []) {
    const remembered = lastRead.get(snapshot);
    let content: unknown;
    if (target !== undefined && remembered?.target === target) content = remembered.content;
    else {
      await nextTask();
      content = pick(await decodedOrReported(snapshot));
      if (target !== undefined) lastRead.set(snapshot, { target, content: isDocument(content) ? content : undefined });
    }
    if (isDocument(content)) versions.push({ timestamp: snapshot.timestamp, content });
  }
  return versions;
}

async function decodedOrReported(snapshot: VersionSnapshot): Promise<SnapshotPayload> {
  try {
    return await decodeSnapshot(snapshot);
  } catch (error) {
    console.error(`Instantâneo de ${snapshot.timestamp} ilegível; o histórico mostra só o texto atual.`, error);
    throw error;
  }
}

// A snapshot read from a file may hold anything where a text should be.
const isDocument = (value: unknown): value is RichTextDocument =>
  typeof value === "object" && value !== null && (value as RichTextDocument).type === "doc";

const contentWithId = (texts: SnapshotText[], id: string) => texts.find((text) => text.id === id)?.content;

export function fetchChapterHistory(universeId: string, chapterId: string): Promise<ContentVersion[]> {
  return fetchVersionHistory(universeId, (payload) => contentWithId(payload.chapters, chapterId), `chapter ${chapterId}`);
}

/** Snapshots hold only the entities that had a description. */
export function fetchEntityHistory(universeId: string, entityId: string): Promise<ContentVersion[]> {
  return fetchVersionHistory(universeId, (payload) => contentWithId(payload.entities, entityId), `entity ${entityId}`);
}
