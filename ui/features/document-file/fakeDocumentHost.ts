// Test support: the host services the document files use, in memory, with the latency of a
// real host call in every operation so that interleavings show. Tests mock the host module with
//   vi.mock("../../host", () => import("./fakeDocumentHost").then((fake) => fake.fakeHostModule));
import type { CloseRequest, FileDialogOptions, KeptRange, KeptWrite, MessageKind, UpdatePackage } from "../../host";
import { CHANGED_ON_DISK, EDIT_REFUSED } from "../../host/fileService";
import { joinedBytes } from "../../host/joinedBytes";
import { fakePreferencesHost } from "../../preferences/fakePreferencesHost";
import { createHash } from "node:crypto";

export const APP_DATA_DIRECTORY = "/data/dev.tovk.fabulanos";
export const AUTOSAVE_PATH = `${APP_DATA_DIRECTORY}/autosave.fabulano.json`;
export const RECOVERY_COPIES = `${APP_DATA_DIRECTORY}/recovery-copies`;

const sha256Hex = (text: string) => createHash("sha256").update(text).digest("hex");

/** A record of the store of recovery copies, as the page or the host writes it: its path and its contents. */
export function recoveryRecord(
  subject: string,
  text: string,
  start: { universeId?: string | null; document?: string | null; reason?: string; when?: string } = {},
): [string, string] {
  const line = { universeId: null, document: null, reason: "keptForLater", when: "2025-01-01T00:00:00.000Z", ...start };
  return [`${RECOVERY_COPIES}/${sha256Hex(subject)}-${sha256Hex(text).slice(0, 16)}.copy`, `${JSON.stringify(line)}\n${text}`];
}

const hostLatency = () => new Promise((resolve) => setTimeout(resolve, 0));

type Operation = "readText" | "writeText" | "writeTextIfUnchanged" | "writeEdit" | "remove" | "take_pending_file";

function createFakeDocumentHost() {
  const files = new Map<string, string>();
  // What the host keeps of the last write of a file made with an id to keep it under, as the host does.
  const kept = new Map<string, { id: string; bytes: Uint8Array }>();
  // The texts of each file as the host read it as a document or wrote it, under the id of that read or write (""
  // for a write without one), the last one last; another program's change differs.
  const seen = new Map<string, { id: string; text: string | undefined }[]>();
  const see = (path: string, id = "") => seen.set(path, [...(seen.get(path) ?? []), { id, text: files.get(path) }]);
  // The version `seenAs` names, else the last one seen, as the host takes them.
  const versionSeen = (path: string, seenAs?: string) => {
    const versions = seen.get(path) ?? [];
    return (versions.find(({ id }) => seenAs !== undefined && id === seenAs) ?? versions.at(-1))?.text;
  };
  const directories = new Set<string>();
  const failures = new Map<string, string>();
  const saveAnswers: (string | null)[] = [];
  const openAnswers: (string | null)[] = [];
  const listeners = new Map<string, Set<(payload: unknown) => unknown>>();
  const state = {
    pending: null as string | null,
    writesPaused: undefined as Promise<void> | undefined,
    resumeWrites: () => undefined as void,
    destroyed: 0,
    selfUpdate: null as UpdatePackage | null,
  };
  /** Every call that matters to the tests, in order: "writeText /a.fabulano", "dialog save", ... */
  const log: string[] = [];
  const saveDialogs: FileDialogOptions[] = [];
  const openDialogs: FileDialogOptions[] = [];
  const messages: { message: string; title?: string; kind?: MessageKind }[] = [];

  // A failure set for a folder (a path ending in a slash) is every file's in it.
  const step = async (operation: Operation, path: string) => {
    await hostLatency();
    const failure =
      failures.get(`${operation} ${path}`) ?? failures.get(`${operation} ${path.slice(0, path.lastIndexOf("/") + 1)}`);
    if (failure !== undefined) throw failure;
  };

  const fakeHostModule = {
    fileService: {
      async readText(path: string, keepAs?: string) {
        await step("readText", path);
        const text = files.get(path);
        if (text === undefined) throw `No such file: ${path}`;
        if (keepAs !== undefined) {
          kept.set(path, { id: keepAs, bytes: new TextEncoder().encode(text) });
          see(path, keepAs);
        }
        return text;
      },
      async writeText(path: string, text: string | Uint8Array | readonly Uint8Array<ArrayBuffer>[], keepAs?: string) {
        log.push(`writeText ${path}`);
        await state.writesPaused;
        kept.delete(path);
        await step("writeText", path);
        const bytes =
          typeof text === "string" ? new TextEncoder().encode(text) : joinedBytes(Array.isArray(text) ? text : [text]);
        files.set(path, new TextDecoder().decode(bytes));
        see(path, keepAs);
        if (keepAs !== undefined) kept.set(path, { id: keepAs, bytes });
        log.push(`written ${path}`);
      },
      async writeTextIfUnchanged(path: string, pieces: readonly Uint8Array<ArrayBuffer>[], keepAs: string, seenAs?: string) {
        await step("writeTextIfUnchanged", path);
        if (files.has(path) && seen.has(path) && versionSeen(path, seenAs) !== files.get(path)) {
          log.push(`refused ${path}`);
          throw `${CHANGED_ON_DISK}${path} was changed by another program since it was last read or written`;
        }
        await fakeHostModule.fileService.writeText(path, pieces, keepAs);
      },
      async writeEdit(path: string, base: KeptWrite, pieces: readonly (Uint8Array | KeptRange)[], keepAs: string) {
        // A refused edit writes nothing: the log shows the whole write that follows it.
        const last = kept.get(path);
        if (last?.id !== base.id || last.bytes.length !== base.length) throw `${EDIT_REFUSED}no base ${base.id} kept for ${path}`;
        log.push(`writeEdit ${path}`);
        await state.writesPaused;
        kept.delete(path);
        await step("writeEdit", path);
        const bytes = joinedBytes(
          pieces.map((piece) => (ArrayBuffer.isView(piece) ? piece : last.bytes.subarray(piece.from, piece.to))),
        );
        files.set(path, new TextDecoder().decode(bytes));
        see(path, keepAs);
        kept.set(path, { id: keepAs, bytes });
        log.push(`written ${path}`);
      },
      async readEditBaseAhead(_path: string) {
        await hostLatency();
      },
      async exists(path: string) {
        await hostLatency();
        return files.has(path) || directories.has(path);
      },
      // Paths here name no links: the path as spelled is the file's. A copy an earlier version kept moves in.
      async interruptedSaveCopy(path: string) {
        await hostLatency();
        const start = `${RECOVERY_COPIES}/${sha256Hex(path)}-`;
        const found = [...files.keys()].filter((name) => name.startsWith(start)).sort();
        if (found.length > 0) return found[found.length - 1];
        const earlier = `${APP_DATA_DIRECTORY}/in-place-saves/${sha256Hex(path)}`;
        const text = files.get(earlier);
        if (text === undefined) return null;
        const [record, contents] = recoveryRecord(path, text, { document: path, reason: "interruptedSave" });
        files.set(record, contents);
        files.delete(earlier);
        return record;
      },
      async listFiles(folder: string) {
        await hostLatency();
        return [...files.keys()]
          .filter((path) => path.startsWith(`${folder}/`) && !path.slice(folder.length + 1).includes("/"))
          .map((path) => path.slice(folder.length + 1))
          .sort();
      },
      async remove(path: string) {
        log.push(`remove ${path}`);
        await step("remove", path);
        files.delete(path);
        kept.delete(path);
      },
      async makeDirectory(path: string, options: { recursive?: boolean } = {}) {
        await hostLatency();
        if (options.recursive) directories.add(path);
      },
    },
    pathService: {
      async appDataDirectory() {
        await hostLatency();
        return APP_DATA_DIRECTORY;
      },
      async join(...parts: string[]) {
        await hostLatency();
        return parts.join("/");
      },
    },
    dialogService: {
      async open(options: FileDialogOptions = {}) {
        log.push("dialog open");
        openDialogs.push(options);
        await hostLatency();
        return openAnswers.shift() ?? null;
      },
      async save(options: FileDialogOptions = {}) {
        log.push("dialog save");
        saveDialogs.push(options);
        await hostLatency();
        return saveAnswers.shift() ?? null;
      },
      async message(message: string, options: { title?: string; kind?: MessageKind } = {}) {
        log.push(`message ${options.kind}`);
        messages.push({ message, ...options });
        await hostLatency();
      },
    },
    eventService: {
      async listen<T>(event: string, handler: (payload: T) => void) {
        await hostLatency();
        const handlers = listeners.get(event) ?? new Set();
        const listener = handler as (payload: unknown) => unknown;
        handlers.add(listener);
        listeners.set(event, handlers);
        return async () => {
          handlers.delete(listener);
        };
      },
    },
    windowService: {
      async destroy() {
        log.push("destroy");
        state.destroyed += 1;
      },
      onCloseRequested(handler: (request: CloseRequest) => void | Promise<void>) {
        return fakeHostModule.eventService.listen("close-requested", async () => {
          let prevented = false;
          await handler({
            preventDefault: () => {
              prevented = true;
            },
            get defaultPrevented() {
              return prevented;
            },
          });
          if (!prevented) await fakeHostModule.windowService.destroy();
        });
      },
    },
    updaterService: {
      async check() {
        await hostLatency();
        return state.selfUpdate;
      },
      async downloadAndInstall(update: UpdatePackage) {
        log.push(`install ${update.version}`);
        await hostLatency();
      },
    },
    processService: {
      async restart() {
        log.push("restart");
      },
    },
    async invokeHostCommand(name: string) {
      if (name === "can_self_update") return state.selfUpdate !== null;
      if (name !== "take_pending_file") throw `Command ${name} not found`;
      await step("take_pending_file", "");
      const pending = state.pending;
      state.pending = null;
      return pending;
    },
    runsInsideHost: () => true,
    CHANGED_ON_DISK,
    EDIT_REFUSED,
    keyValueStore: fakePreferencesHost.keyValueStore,
  };

  return {
    fakeHostModule,
    files,
    log,
    saveDialogs,
    openDialogs,
    messages,
    /** Starts a test with these files and preferences, nothing failing and no dialog answers. */
    reset(stored: { files?: Record<string, string>; preferences?: Record<string, unknown> } = {}) {
      files.clear();
      kept.clear();
      seen.clear();
      for (const [path, text] of Object.entries(stored.files ?? {})) files.set(path, text);
      directories.clear();
      failures.clear();
      saveAnswers.length = 0;
      openAnswers.length = 0;
      listeners.clear();
      log.length = 0;
      saveDialogs.length = 0;
      openDialogs.length = 0;
      messages.length = 0;
      state.pending = null;
      state.writesPaused = undefined;
      state.destroyed = 0;
      state.selfUpdate = null;
      fakePreferencesHost.reset(stored.preferences);
    },
    /** The host forgets what it kept of every write, as a host started again would have. */
    forgetKeptWrites() {
      kept.clear();
    },
    /** Another program writes the file: the host's edit of its last write and its unchanged write are refused. */
    changeOutside(path: string, text: string) {
      files.set(path, text);
      kept.delete(path);
    },
    /** The records of the store of recovery copies, their first line read, in the order they were kept. */
    storedCopies() {
      return [...files.entries()]
        .filter(([path]) => path.startsWith(`${RECOVERY_COPIES}/`))
        .map(([path, contents]) => {
          const lineEnd = contents.indexOf("\n");
          const start = JSON.parse(contents.slice(0, lineEnd)) as { universeId: string | null; reason: string; when: string };
          return { path, start, text: contents.slice(lineEnd + 1) };
        })
        .sort((first, second) => first.start.when.localeCompare(second.start.when));
    },
    /** The operation on this path, or on every file of a folder given with a slash at its end, rejects with the text. */
    fail(operation: Operation, path: string, error = `${operation} failed`) {
      failures.set(`${operation} ${path}`, error);
    },
    /** The paths the next save dialogs answer with, null for a cancelled one. */
    answerSaveDialogs(...paths: (string | null)[]) {
      saveAnswers.push(...paths);
    },
    answerOpenDialogs(...paths: (string | null)[]) {
      openAnswers.push(...paths);
    },
    /** The package the updater offers; null makes the installation one that cannot update itself. */
    offerSelfUpdate(update: UpdatePackage | null) {
      state.selfUpdate = update;
    },
    setPendingFile(path: string | null) {
      state.pending = path;
    },
    /** Writes start but do not end until the returned function is called. */
    pauseWrites(): () => void {
      state.writesPaused = new Promise<void>((resume) => {
        state.resumeWrites = () => {
          state.writesPaused = undefined;
          resume();
        };
      });
      return () => state.resumeWrites();
    },
    /** Sends a host event to the page's listeners and waits for them. */
    async emit(event: string, payload: unknown = null): Promise<void> {
      await Promise.all([...(listeners.get(event) ?? [])].map((listener) => listener(payload)));
    },
    listening: (event: string) => (listeners.get(event)?.size ?? 0) > 0,
    destroyed: () => state.destroyed,
    preferences: () => fakePreferencesHost.onDisk(),
    failPreferences: fakePreferencesHost.fail,
  };
}

export const fakeDocumentHost = createFakeDocumentHost();

/** The store's record of an autosave text of `universe` kept for later at `when`. */
export const keptCopyRecord = (universe: { id: string }, when = "2025-01-01T00:00:00.000Z") =>
  recoveryRecord(universe.id, JSON.stringify({ schemaVersion: 1, universe }), { universeId: universe.id, when });
export const fakeHostModule = fakeDocumentHost.fakeHostModule;
