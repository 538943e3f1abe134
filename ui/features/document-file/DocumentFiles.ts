import { AutosaveSlot } from "./autosave";
import { LaterLaunchFailures } from "./LaterLaunchFailures";
import { OpenDocument } from "./OpenDocument";
import { readPendingDocument, type PendingDocument } from "./pendingDocument";

/**
 * The document files of one page, made by the shell and handed to everything that opens, saves, autosaves or hands
 * over a document: the open document's file side, a new one for every document the store opens; the autosave slot
 * as this page knows it; the line saves wait in, so that two writes of one file never overlap and each writes the
 * universe as it stands; and the error boxes of documents later launches named.
 */
export class DocumentFiles {
  readonly slot = new AutosaveSlot(() => this.open.fileKeys);
  readonly laterLaunchFailures = new LaterLaunchFailures();
  #open = new OpenDocument();
  #saves: Promise<unknown> = Promise.resolve();
  #startup: Promise<void> | undefined;
  readonly #pendingDocument: Promise<PendingDocument | null> | undefined;

  /** `pendingDocument`: the document named at launch, when it was asked for already (see readPendingDocument). */
  constructor(pendingDocument?: Promise<PendingDocument | null>) {
    this.#pendingDocument = pendingDocument;
  }

  /** The file side of the store's open document; the one of a document the store replaced is done with. */
  get open(): OpenDocument {
    if (!this.#open.isOpen()) {
      this.#open.close();
      this.#open = new OpenDocument();
    }
    return this.#open;
  }

  /** Runs `save` once every save started before it has ended. */
  oneSaveAtATime<Result>(save: () => Promise<Result>): Promise<Result> {
    const next = this.#saves.then(save);
    this.#saves = next.catch(() => undefined);
    return next;
  }

  /** The document named at launch: asked for now unless it was before. Start-up takes it, once. */
  pendingDocument(): Promise<PendingDocument | null> {
    return this.#pendingDocument ?? readPendingDocument();
  }

  /** Runs `startup` the first time it is asked for; the page starts up once, however often the shell mounts. */
  startUpOnce(startup: () => Promise<void>): void {
    this.#startup ??= startup();
  }
}
