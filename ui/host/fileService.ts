import { callHost, callHostKeepingAs, sendBytesToHost } from "./hostTransport";

declare module "./hostTransport" {
  interface HostOperations {
    "fileService.readText": { args: { path: string }; answer: string };
    "fileService.readBytes": { args: { path: string }; answer: Uint8Array };
    "fileService.writeText": { args: never; answer: null };
    "fileService.writeBytes": { args: never; answer: null };
    "fileService.writeEdit": { args: never; answer: null };
    "fileService.readEditBaseAhead": { args: { path: string }; answer: null };
    "fileService.writeTextIfUnchanged": { args: never; answer: null };
    "fileService.exists": { args: { path: string }; answer: boolean };
    "fileService.interruptedSaveCopy": { args: { path: string }; answer: string | null };
    "fileService.listFiles": { args: { path: string }; answer: string[] };
    "fileService.remove": { args: { path: string }; answer: null };
    "fileService.makeDirectory": { args: { path: string; recursive: boolean }; answer: null };
  }
}

/** Bytes [from, to) of what the host wrote last to a file. */
export interface KeptRange {
  readonly from: number;
  readonly to: number;
}

/** What the host kept of a write made with `keepAs`: its id and its length. */
export interface KeptWrite {
  readonly id: string;
  readonly length: number;
}

/** The start of every refusal of `writeEdit`, in the host's error text. */
export const EDIT_REFUSED = "edit refused: ";

/** The start of every refusal of `writeTextIfUnchanged`, in the host's error text. */
export const CHANGED_ON_DISK = "changed on disk: ";

const encoder = new TextEncoder();

// The edit's plan, one line of JSON, then the new bytes in the order the plan takes them.
function editBody(base: KeptWrite, pieces: readonly (Uint8Array<ArrayBuffer> | KeptRange)[]): Uint8Array<ArrayBuffer>[] {
  const steps: (number | [number, number])[] = [];
  const bytes: Uint8Array<ArrayBuffer>[] = [];
  for (const piece of pieces) {
    if (!ArrayBuffer.isView(piece)) {
      steps.push([piece.from, piece.to]);
    } else if (piece.length > 0) {
      if (typeof steps.at(-1) === "number") (steps[steps.length - 1] as number) += piece.length;
      else steps.push(piece.length);
      bytes.push(piece);
    }
  }
  return [encoder.encode(`${JSON.stringify({ base: base.id, length: base.length, steps })}\n`), ...bytes];
}

/**
 * Files on disk, within the paths the host admits: the application's directories, files the user
 * picked in a dialog and the document handed over at start. Every call rejects with the host's
 * error text on failure ("forbidden path: …" for a path outside them).
 */
export const fileService = {
  /**
   * The file's text as UTF-8; a leading byte-order mark is skipped, bad sequences read as U+FFFD. With `keepAs`,
   * when the text is the file's bytes as they are, the host keeps them as if a write of `length` (their UTF-8
   * length) made with `keepAs` had written them, for `writeEdit`.
   */
  readText(path: string, keepAs?: string): Promise<string> {
    return callHostKeepingAs("fileService.readText", { path }, keepAs);
  },
  /**
   * Replaces the file with the text, or with a text's UTF-8 bytes, whole or in parts (joined in order); on
   * failure, or a page gone before the last part, the old file stays as it was.
   */
  async writeText(
    path: string,
    text: string | Uint8Array<ArrayBuffer> | readonly Uint8Array<ArrayBuffer>[],
    keepAs?: string,
  ): Promise<void> {
    // The web view encodes a text body in UTF-8 itself, without a copy of megabytes made by the script first.
    await sendBytesToHost("fileService.writeText", path, text, keepAs);
  },
  /**
   * `writeText` over a document, unless another program changed the file (its device, inode, size or modification
   * time) since the version `seenAs` names: the host's read of it with that `keepAs`, or its write of it kept as
   * that. Without one (none given, or one the host does not know), since the host last read it with a `keepAs` or
   * wrote it. When changed, rejects with a text that starts with CHANGED_ON_DISK, the file untouched. A file that
   * is gone is written anew.
   */
  async writeTextIfUnchanged(
    path: string,
    pieces: readonly Uint8Array<ArrayBuffer>[],
    keepAs: string,
    seenAs?: string,
  ): Promise<void> {
    await sendBytesToHost("fileService.writeTextIfUnchanged", path, pieces, keepAs, seenAs);
  },
  /**
   * Replaces the file, as `writeText` does, with the pieces joined in order, where a range is of the bytes of the
   * last write of `path`, `base`, which the host kept; then keeps the new bytes under `keepAs`. Rejects with a
   * text that starts with EDIT_REFUSED, the file untouched, when the host no longer keeps that write as it was:
   * another write of the file, the file changed on disk, or a host started since.
   */
  async writeEdit(
    path: string,
    base: KeptWrite,
    pieces: readonly (Uint8Array<ArrayBuffer> | KeptRange)[],
    keepAs: string,
  ): Promise<void> {
    await sendBytesToHost("fileService.writeEdit", path, editBody(base, pieces), keepAs);
  },
  /**
   * Has the host start reading again, from the file, the text a `readText` with a `keepAs` kept of `path`, for the
   * next `writeEdit` of it, which then need not wait for that read. Changes nothing: an edit still takes that text
   * only if the file holds it as it was read. Resolves once the read has started.
   */
  async readEditBaseAhead(path: string): Promise<void> {
    await callHost("fileService.readEditBaseAhead", { path });
  },
  readBytes(path: string): Promise<Uint8Array> {
    return callHost("fileService.readBytes", { path });
  },
  /** Replaces the file with the bytes; on failure the old file stays as it was. */
  async writeBytes(path: string, bytes: Uint8Array): Promise<void> {
    await sendBytesToHost("fileService.writeBytes", path, bytes);
  },
  exists(path: string): Promise<boolean> {
    return callHost("fileService.exists", { path });
  },
  /**
   * The record of the store of recovery copies holding the whole text of a save of the file that stopped
   * half-way through writing it in place, the same however the file is reached (links, relative names); null
   * when no such save is left. A copy an earlier version kept is moved into the store first.
   */
  interruptedSaveCopy(path: string): Promise<string | null> {
    return callHost("fileService.interruptedSaveCopy", { path });
  },
  /** The names of the regular files in the folder, sorted; none when there is no such folder. */
  listFiles(path: string): Promise<string[]> {
    return callHost("fileService.listFiles", { path });
  },
  async remove(path: string): Promise<void> {
    await callHost("fileService.remove", { path });
  },
  /** Creates the directory; with `recursive`, its missing parents too. */
  async makeDirectory(path: string, options: { recursive?: boolean } = {}): Promise<void> {
    await callHost("fileService.makeDirectory", { path, recursive: options.recursive ?? false });
  },
};
