import { nextTask } from "../../frame/nextTask";

/** The file's two-space indentation (`JSON.stringify(value, null, 2)`) or the autosave slot's compact form. */
export type JsonLayout = "indented" | "compact";

// A document is walked down to the values of its universe's lists (file, universe, list); every object below
// that is a record or a value of one. Records are replaced, never changed in place, so an object's text is good
// for as long as the object lives: it is kept, as UTF-8, beside the object, per layout and depth (the indented
// text of an object depends on how deep it sits).
const WALKED_DEPTH = 2;
/** The longest the writer works before it gives the page a task of its own, give or take one record. */
export const STEP_MS = 30;

const encoder = new TextEncoder();
const kept: Record<JsonLayout, Map<number, WeakMap<object, Uint8Array<ArrayBuffer>>>> = { indented: new Map(), compact: new Map() };

const isWalked = (value: object, depth: number) =>
  depth < WALKED_DEPTH
    ? typeof (value as { toJSON?: unknown }).toJSON !== "function" && !Array.isArray(value)
    : depth === WALKED_DEPTH && Array.isArray(value);

// What JSON.stringify leaves out of an object, and writes as null in a list.
const hasNoJson = (value: unknown) => value === undefined || typeof value === "function" || typeof value === "symbol";

class BodyWriter {
  private readonly written: Uint8Array<ArrayBuffer>[] = [];
  private text = "";
  private stepStart = performance.now();

  constructor(private readonly layout: JsonLayout) {}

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

  /** The body's bytes, in order, in the parts they were written as. */
  parts(): readonly Uint8Array<ArrayBuffer>[] {
    this.flushText();
    return this.written;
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
    let texts = kept[this.layout].get(depth);
    if (texts === undefined) kept[this.layout].set(depth, (texts = new WeakMap()));
    let bytes = texts.get(record);
    if (bytes === undefined) {
      bytes = encoder.encode(this.recordText(record, depth));
      texts.set(record, bytes);
      await this.yieldWhenDue();
    }
    this.flushText();
    this.written.push(bytes);
  }

  private recordText(record: object, depth: number): string {
    if (this.layout === "compact") return JSON.stringify(record);
    // Line breaks in the indented text are all between its parts: a string's own are written as \n.
    return JSON.stringify(record, null, 2).replaceAll("\n", `\n${"  ".repeat(depth)}`);
  }

  private flushText() {
    if (this.text === "") return;
    this.written.push(encoder.encode(this.text));
    this.text = "";
  }

  private async yieldWhenDue() {
    if (performance.now() - this.stepStart < STEP_MS) return;
    await nextTask();
    this.stepStart = performance.now();
  }
}

/**
 * The UTF-8 bytes of `JSON.stringify(value, null, 2)` (indented) or of `JSON.stringify(value)` (compact), for a
 * document file's value, in parts to be joined in order: built in steps that leave the page free to draw between
 * them, with the text of every record written before taken as it was. The value must not change while it is
 * written; the parts must not be changed.
 */
export async function documentJsonBytes(value: unknown, layout: JsonLayout): Promise<readonly Uint8Array<ArrayBuffer>[]> {
  const writer = new BodyWriter(layout);
  await writer.write(value, 0);
  return writer.parts();
}
