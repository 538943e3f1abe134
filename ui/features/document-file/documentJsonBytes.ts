import { nextTask } from "../../frame/nextTask";
import type { KeptRange } from "../../host";

/** The file's two-space indentation (`JSON.stringify(value, null, 2)`) or the autosave slot's compact form. */
export type JsonLayout = "indented" | "compact";

// A document is walked down to the values of its universe's lists (file, universe, list); every object below
// that is a record or a value of one. Records are replaced, never changed in place, so an object's text is good
// for as long as the object lives: it is kept, as UTF-8, beside the object, per layout and depth (the indented
// text of an object depends on how deep it sits).
const WALKED_DEPTH = 2;
/** The longest the writer works before it gives the page a task of its own, give or take one record. */
export const STEP_MS = 30;

/** Where every record and every text between records sits in a written file, by UTF-8 byte offset. */
export interface WrittenFile {
  readonly layout: JsonLayout;
  readonly length: number;
  readonly records: WeakMap<object, { readonly depth: number; readonly start: number; readonly end: number }>;
  /** By start offset: the text written there and its end. */
  readonly texts: ReadonlyMap<number, { readonly text: string; readonly end: number }>;
}

/** A file's bytes in order: new bytes, and ranges of the file it was written over, as the host keeps it. */
export type FilePieces = readonly (Uint8Array<ArrayBuffer> | KeptRange)[];

const encoder = new TextEncoder();
const kept: Record<JsonLayout, Map<number, WeakMap<object, Uint8Array<ArrayBuffer>>>> = {
  indented: new Map(),
  compact: new Map(),
};

const isWalked = (value: object, depth: number) =>
  depth < WALKED_DEPTH
    ? typeof (value as { toJSON?: unknown }).toJSON !== "function" && !Array.isArray(value)
    : depth === WALKED_DEPTH && Array.isArray(value);

// What JSON.stringify leaves out of an object, and writes as null in a list.
const hasNoJson = (value: unknown) => value === undefined || typeof value === "function" || typeof value === "symbol";

// How long `text` is in UTF-8, without encoding it. Texts from JSON.stringify hold no lone surrogate.
function utf8Length(text: string): number {
  let length = text.length;
  for (let index = 0; index < text.length; index++) {
    const unit = text.charCodeAt(index);
    if (unit >= 0x80) length += unit < 0x800 || (unit >= 0xd800 && unit < 0xe000) ? 1 : 2;
  }
  return length;
}

// The walk every writer makes of a document: its texts down to its records, in the layout's form, and where each
// record and each text between records lands. What lands there, and how long it is, is the writer's own.
abstract class JsonWalk {
  protected readonly records: WrittenFile["records"] = new WeakMap();
  protected readonly texts = new Map<number, { text: string; end: number }>();
  protected length = 0;
  private text = "";
  private stepStart = performance.now();

  constructor(protected readonly layout: JsonLayout) {}

  async write(value: unknown, depth: number): Promise<void> {
    if (typeof value !== "object" || value === null) {
      this.text += JSON.stringify(value);
    } else if (!isWalked(value, depth)) {
      await this.writeRecord(value, depth);
    } else if (Array.isArray(value)) {
      await this.writeList(value, depth);
    } else {
      await this.writeObject(value as Record<string, unknown>, depth);
    }
  }

  /** Puts the record, at `depth`, after what was put before, and adds its length. */
  protected abstract putRecord(record: object, depth: number): Promise<void>;
  /** Puts a text between records after what was put before, and adds its length. */
  protected abstract putText(text: string): void;

  protected writtenFile(): WrittenFile {
    this.flushText();
    return { layout: this.layout, length: this.length, records: this.records, texts: this.texts };
  }

  protected recordText(record: object, depth: number): string {
    if (this.layout === "compact") return JSON.stringify(record);
    // Line breaks in the indented text are all between its parts: a string's own are written as \n.
    return JSON.stringify(record, null, 2).replaceAll("\n", `\n${"  ".repeat(depth)}`);
  }

  protected async yieldWhenDue() {
    if (performance.now() - this.stepStart < STEP_MS) return;
    await nextTask();
    this.stepStart = performance.now();
  }

  private async writeObject(object: Record<string, unknown>, depth: number) {
    const entries = Object.keys(object).filter((key) => !hasNoJson(object[key]));
    if (entries.length === 0) {
      this.text += "{}";
      return;
    }
    const [open, between, close] = this.brackets("{", "}", depth);
    const colon = this.layout === "indented" ? ": " : ":";
    for (const [index, key] of entries.entries()) {
      this.text += (index === 0 ? open : between) + JSON.stringify(key) + colon;
      await this.write(object[key], depth + 1);
    }
    this.text += close;
  }

  private async writeList(list: unknown[], depth: number) {
    if (list.length === 0) {
      this.text += "[]";
      return;
    }
    const [open, between, close] = this.brackets("[", "]", depth);
    for (let index = 0; index < list.length; index++) {
      this.text += index === 0 ? open : between;
      await this.write(hasNoJson(list[index]) ? null : list[index], depth + 1);
    }
    this.text += close;
  }

  private brackets(open: string, close: string, depth: number): [string, string, string] {
    if (this.layout === "compact") return [open, ",", close];
    const inner = `\n${"  ".repeat(depth + 1)}`;
    return [open + inner, `,${inner}`, `\n${"  ".repeat(depth)}${close}`];
  }

  private async writeRecord(record: object, depth: number) {
    this.flushText();
    const start = this.length;
    await this.putRecord(record, depth);
    this.records.set(record, { depth, start, end: this.length });
  }

  private flushText() {
    if (this.text === "") return;
    const { text, length: start } = this;
    this.text = "";
    this.putText(text);
    this.texts.set(start, { text, end: this.length });
  }
}

class BodyWriter extends JsonWalk {
  private readonly written: (Uint8Array<ArrayBuffer> | KeptRange)[] = [];
  // Where the base goes on with the same bytes as those written last; null after new bytes.
  private baseAt: number | null = 0;

  constructor(
    layout: JsonLayout,
    private readonly base: WrittenFile | null,
  ) {
    super(layout);
  }

  /** The body's pieces, in order, and where everything in it sits. */
  finish(): { pieces: FilePieces; written: WrittenFile } {
    const written = this.writtenFile();
    return { pieces: this.written, written };
  }

  protected async putRecord(record: object, depth: number) {
    const inBase = this.base?.records.get(record);
    if (inBase !== undefined && inBase.depth === depth) {
      this.copy(inBase.start, inBase.end);
    } else {
      this.push(await this.recordBytes(record, depth));
    }
  }

  protected putText(text: string) {
    const inBase = this.baseAt === null ? undefined : this.base?.texts.get(this.baseAt);
    if (inBase?.text === text) {
      this.copy(this.baseAt!, inBase.end);
    } else {
      this.push(encoder.encode(text));
    }
  }

  private async recordBytes(record: object, depth: number): Promise<Uint8Array<ArrayBuffer>> {
    let texts = kept[this.layout].get(depth);
    if (texts === undefined) kept[this.layout].set(depth, (texts = new WeakMap()));
    let bytes = texts.get(record);
    if (bytes === undefined) {
      bytes = encoder.encode(this.recordText(record, depth));
      texts.set(record, bytes);
      await this.yieldWhenDue();
    }
    return bytes;
  }

  private copy(from: number, to: number) {
    const last = this.written.at(-1);
    if (last !== undefined && !ArrayBuffer.isView(last) && last.to === from) {
      this.written[this.written.length - 1] = { from: last.from, to };
    } else {
      this.written.push({ from, to });
    }
    this.length += to - from;
    this.baseAt = to;
  }

  private push(bytes: Uint8Array<ArrayBuffer>) {
    this.written.push(bytes);
    this.length += bytes.length;
    this.baseAt = null;
  }
}

class TextDiffers extends Error {}

// Writes nothing: follows a text along what the writer would write, and stops where they differ.
class TextFollower extends JsonWalk {
  // Where the text goes on, in UTF-16 units.
  private at = 0;

  constructor(
    layout: JsonLayout,
    private readonly opened: string,
  ) {
    super(layout);
  }

  /** Where everything sits in the text, when it holds nothing more than what was written. */
  finish(): WrittenFile | null {
    const written = this.writtenFile();
    return this.at === this.opened.length ? written : null;
  }

  protected async putRecord(record: object, depth: number) {
    this.follow(this.recordText(record, depth));
    await this.yieldWhenDue();
  }

  protected putText(text: string) {
    this.follow(text);
  }

  private follow(written: string) {
    if (!this.opened.startsWith(written, this.at)) throw new TextDiffers();
    this.at += written.length;
    this.length += utf8Length(written);
  }
}

/**
 * The UTF-8 bytes of `JSON.stringify(value, null, 2)` (indented) or of `JSON.stringify(value)` (compact), for a
 * document file's value, in pieces to be joined in order: built in steps that leave the page free to draw between
 * them, with the text of every record written before taken as it was. Where `base` (a file written before in the
 * same layout) holds the same bytes, a piece is the range of them instead. Answers where everything sits too, to
 * be the base of the next. The value must not change while it is written; the pieces must not be changed.
 */
export async function documentJsonPieces(
  value: unknown,
  layout: JsonLayout,
  base: WrittenFile | null,
): Promise<{ pieces: FilePieces; written: WrittenFile }> {
  const writer = new BodyWriter(layout, base?.layout === layout ? base : null);
  await writer.write(value, 0);
  return writer.finish();
}

/** `documentJsonPieces` over no base: the bytes alone. */
export async function documentJsonBytes(value: unknown, layout: JsonLayout): Promise<readonly Uint8Array<ArrayBuffer>[]> {
  return (await documentJsonPieces(value, layout, null)).pieces as readonly Uint8Array<ArrayBuffer>[];
}

/**
 * Where every record and text of `value` sits in `text`, when `text` is exactly what `documentJsonPieces` writes
 * of it in `layout`, to be the base of the next; else null. Walks in the writer's steps and keeps no bytes.
 */
export async function documentJsonLayoutIn(value: unknown, layout: JsonLayout, text: string): Promise<WrittenFile | null> {
  const follower = new TextFollower(layout, text);
  try {
    await follower.write(value, 0);
    return follower.finish();
  } catch (error) {
    if (error instanceof TextDiffers) return null;
    throw error;
  }
}
