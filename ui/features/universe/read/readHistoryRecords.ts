import type { SharedExcerpt } from "../../snapshots/SharedExcerpt";
import type { VersionSnapshot } from "../../snapshots/VersionSnapshot";
import { finiteOrNone, isRecord, readOnce, textOrEmpty, textOrNone, withReadValues } from "./storedValues";

// A snapshot that lacks one of its texts cannot be decoded or dated: it is left out of the history.
export function readVersionSnapshot(value: unknown): VersionSnapshot | undefined {
  if (!isRecord(value)) return undefined;
  const { timestamp, contentHash, data } = value;
  return typeof timestamp === "string" && typeof contentHash === "string" && typeof data === "string"
    ? (value as unknown as VersionSnapshot)
    : undefined;
}

const KINDS: readonly unknown[] = ["quote", "entity", "milestone"];

const readStoredExcerpt = readOnce((stored) =>
  withReadValues<SharedExcerpt>(stored, {
    text: textOrEmpty(stored.text),
    kind: (KINDS.includes(stored.kind) ? stored.kind : "quote") as SharedExcerpt["kind"],
    sourceId: textOrNone(stored.sourceId),
    sourceTitle: textOrNone(stored.sourceTitle),
    shareCount: finiteOrNone(stored.shareCount) ?? 0,
    firstSharedAt: textOrEmpty(stored.firstSharedAt),
    lastSharedAt: textOrEmpty(stored.lastSharedAt),
  }),
);

/** A shared excerpt as the views expect it; one without its own identifier is left out. */
export function readSharedExcerpt(value: unknown): SharedExcerpt | undefined {
  return isRecord(value) && typeof value.id === "string" ? readStoredExcerpt(value) : undefined;
}
