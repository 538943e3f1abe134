// A document file may be hand-edited or written by another program, so a stored value may have any type. These
// read one value as the type a record declares it: a value of another type reads as absent. Each answers the
// stored value itself when it already has the type, so well-typed records read as the same objects.

import { wellFormed } from "../../../host/wellFormed";

export type Stored = Record<string, unknown>;

export function isRecord(value: unknown): value is Stored {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

/** A text as every reader takes it: well-formed, a lone surrogate half read as U+FFFD (`wellFormed`). */
export const textOrNone = (value: unknown): string | undefined => (typeof value === "string" ? wellFormed(value) : undefined);
export const textOrEmpty = (value: unknown): string => textOrNone(value) ?? "";
export const finiteOrNone = (value: unknown): number | undefined =>
  typeof value === "number" && Number.isFinite(value) ? value : undefined;

/** The items `readItem` reads (it answers undefined for one it cannot); the same list when it reads each as itself. */
export function listOf<Item>(value: unknown, readItem: (item: unknown) => Item | undefined): Item[] {
  if (!Array.isArray(value)) return [];
  // Long texts are lists of lists: nothing is copied until an item reads otherwise than it is stored.
  let read: Item[] | undefined;
  for (let index = 0; index < value.length; index++) {
    const item = readItem(value[index]);
    if (read === undefined && item === value[index]) continue;
    read ??= value.slice(0, index) as Item[];
    if (item !== undefined) read.push(item);
  }
  return read ?? (value as Item[]);
}

export const texts = (value: unknown): string[] => listOf(value, textOrNone);

/** A record with the keys of `read` written over it, or the record itself when every value read as it stood. */
export function withReadValues<Record extends object>(stored: Stored, read: Partial<Record>): Record {
  const keys = Object.keys(read) as (keyof Record & string)[];
  if (keys.every((key) => Object.is(read[key], stored[key]))) return stored as unknown as Record;
  const record: Stored = { ...stored };
  for (const key of keys) {
    if (read[key] === undefined) delete record[key];
    else record[key] = read[key];
  }
  return record as unknown as Record;
}

/** Reads each record object once: records are replaced, never changed in place, so a reading stays good. */
export function readOnce<Read>(read: (stored: Stored) => Read): (stored: Stored) => Read {
  const readings = new WeakMap<Stored, Read>();
  return (stored) => {
    let reading = readings.get(stored);
    if (reading === undefined) readings.set(stored, (reading = read(stored)));
    return reading;
  };
}
