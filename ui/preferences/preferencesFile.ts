import { keyValueStore, type KeyValueStore } from "../host";

const PREFERENCES_FILE_NAME = "preferences.json";

let opening: Promise<KeyValueStore> | undefined;

// One handle for the whole front end, loaded on first use: every feature reads and writes
// the same store, and the file is loaded once per run.
function preferencesFile(): Promise<KeyValueStore> {
  if (opening) return opening;
  const loading = keyValueStore.load(PREFERENCES_FILE_NAME);
  opening = loading;
  // A file that could not be loaded is tried again on the next use.
  loading.catch(() => {
    if (opening === loading) opening = undefined;
  });
  return loading;
}

/** The value stored under a key, or undefined when it is absent or a JSON null. */
export async function readStoredValue(key: string): Promise<unknown> {
  const file = await preferencesFile();
  return (await file.get(key)) ?? undefined;
}

/** Stores a value and saves the file at once, so the disk always holds the last change. */
export async function storeValue(key: string, value: unknown): Promise<void> {
  const file = await preferencesFile();
  await file.set(key, value);
  await file.save();
}

/** Removes a key and saves the file at once. */
export async function deleteStoredValue(key: string): Promise<void> {
  const file = await preferencesFile();
  await file.delete(key);
  await file.save();
}
