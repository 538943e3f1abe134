import { callHost, callHostForLongAnswer, sendBytesToHost } from "./hostTransport";

declare module "./hostTransport" {
  interface HostOperations {
    "fileService.readText": { args: { path: string }; answer: string };
    "fileService.readBytes": { args: { path: string }; answer: Uint8Array };
    "fileService.writeText": { args: never; answer: null };
    "fileService.writeBytes": { args: never; answer: null };
    "fileService.exists": { args: { path: string }; answer: boolean };
    "fileService.remove": { args: { path: string }; answer: null };
    "fileService.makeDirectory": { args: { path: string; recursive: boolean }; answer: null };
  }
}

/**
 * Files on disk, within the paths the host admits: the application's directories, files the user
 * picked in a dialog and the document handed over at start. Every call rejects with the host's
 * error text on failure ("forbidden path: …" for a path outside them).
 */
export const fileService = {
  /** The file's text as UTF-8; a leading byte-order mark is skipped, bad sequences read as U+FFFD. */
  readText(path: string): Promise<string> {
    return callHostForLongAnswer("fileService.readText", { path });
  },
  /**
   * Replaces the file with the text, or with a text's UTF-8 bytes, whole or in parts (joined in order); on
   * failure, or a page gone before the last part, the old file stays as it was.
   */
  async writeText(path: string, text: string | Uint8Array<ArrayBuffer> | readonly Uint8Array<ArrayBuffer>[]): Promise<void> {
    // The web view encodes a text body in UTF-8 itself, without a copy of megabytes made by the script first.
    await sendBytesToHost("fileService.writeText", path, text);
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
  async remove(path: string): Promise<void> {
    await callHost("fileService.remove", { path });
  },
  /** Creates the directory; with `recursive`, its missing parents too. */
  async makeDirectory(path: string, options: { recursive?: boolean } = {}): Promise<void> {
    await callHost("fileService.makeDirectory", { path, recursive: options.recursive ?? false });
  },
};
