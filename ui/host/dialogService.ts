import { callHost } from "./hostTransport";

export interface FileFilter {
  name: string;
  /** Without the dot: "fabulano", "png". */
  extensions: string[];
}

export interface FileDialogOptions {
  title?: string;
  filters?: FileFilter[];
  /** Save: the proposed file name, possibly with a directory. Open: where to start. */
  defaultPath?: string;
}

export type MessageKind = "info" | "warning" | "error";

declare module "./hostTransport" {
  interface HostOperations {
    "dialogService.open": { args: FileDialogOptions; answer: string | null };
    "dialogService.save": { args: FileDialogOptions; answer: string | null };
    "dialogService.message": { args: { message: string; title?: string; kind?: MessageKind }; answer: null };
  }
}

/** Native dialogs, modal to the main window. A picked file becomes readable and writable. */
export const dialogService = {
  /** The picked file's path, or null when the dialog was cancelled. */
  open(options: FileDialogOptions = {}): Promise<string | null> {
    return callHost("dialogService.open", options);
  },
  /** The chosen path, or null when the dialog was cancelled. */
  save(options: FileDialogOptions = {}): Promise<string | null> {
    return callHost("dialogService.save", options);
  },
  /** Resolves when the user has closed the box. */
  async message(message: string, options: { title?: string; kind?: MessageKind } = {}): Promise<void> {
    await callHost("dialogService.message", { message, ...options });
  },
};
