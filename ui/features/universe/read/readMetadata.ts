import type { Contributor, UniverseMetadata, WorldMapImage } from "../bookRecords";
import { finiteOrNone, isRecord, listOf, readOnce, textOrNone, texts, withReadValues } from "./storedValues";

function readContributor(value: unknown): Contributor | undefined {
  if (!isRecord(value) || typeof value.name !== "string") return undefined;
  return withReadValues<Contributor>(value, { role: (textOrNone(value.role) ?? "author") as Contributor["role"] });
}

const readStoredMetadata = readOnce((stored) =>
  withReadValues<UniverseMetadata>(stored, {
    subtitle: textOrNone(stored.subtitle),
    author: textOrNone(stored.author),
    contributors: stored.contributors === undefined ? undefined : listOf(stored.contributors, readContributor),
    language: textOrNone(stored.language),
    publishedAt: textOrNone(stored.publishedAt),
    series: textOrNone(stored.series),
    seriesIndex: finiteOrNone(stored.seriesIndex),
    identifier: textOrNone(stored.identifier),
    isbn: textOrNone(stored.isbn),
    keywords: stored.keywords === undefined ? undefined : texts(stored.keywords),
    publisher: textOrNone(stored.publisher),
    rights: textOrNone(stored.rights) as UniverseMetadata["rights"],
  }),
);

/** The stored book metadata as the views and the book writers expect it; see `storedValues`. */
export function readMetadata(value: unknown): UniverseMetadata | undefined {
  return isRecord(value) ? readStoredMetadata(value) : undefined;
}

export function readWorldMap(value: unknown): WorldMapImage | undefined {
  return isRecord(value) && typeof value.dataUrl === "string" ? (value as unknown as WorldMapImage) : undefined;
}
