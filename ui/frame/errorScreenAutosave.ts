type AutosaveWriter = () => Promise<unknown>;

let writeAutosave: AutosaveWriter = () => Promise.resolve();

/** The document files register their autosave writer here for the error screen. */
export function setErrorScreenAutosave(writer: AutosaveWriter): void {
  writeAutosave = writer;
}

/** Writes the autosave copy; never rejects, since the error screen shows either way. */
export function writeErrorScreenAutosave(): Promise<void> {
  const ignore = () => undefined;
  try {
    return writeAutosave().then(ignore, ignore);
  } catch {
    return Promise.resolve();
  }
}
