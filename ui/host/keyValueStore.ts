import { callHost } from "./hostTransport";

declare module "./hostTransport" {
  interface HostOperations {
    "keyValueStore.load": { args: { path: string }; answer: null };
    "keyValueStore.get": { args: { path: string; key: string }; answer: unknown };
    "keyValueStore.set": { args: { path: string; key: string; value: unknown }; answer: null };
    "keyValueStore.delete": { args: { path: string; key: string }; answer: boolean };
    "keyValueStore.save": { args: { path: string }; answer: null };
  }
}

/** One JSON key-value file; every handle on the same path shares one store in the host. */
export interface KeyValueStore {
  readonly path: string;
  /** The stored value, or undefined when the key is absent or holds null. */
  get<T = unknown>(key: string): Promise<T | undefined>;
  set(key: string, value: unknown): Promise<void>;
  /** Whether the key was there. */
  delete(key: string): Promise<boolean>;
  /** Writes the whole store to its file. */
  save(): Promise<void>;
}

export const keyValueStore = {
  /** Opens the store of `path`, relative to the application data directory ("preferences.json"). */
  async load(path: string): Promise<KeyValueStore> {
    await callHost("keyValueStore.load", { path });
    return {
      path,
      async get<T>(key: string) {
        const value = await callHost("keyValueStore.get", { path, key });
        return value === null ? undefined : (value as T);
      },
      async set(key: string, value: unknown) {
        await callHost("keyValueStore.set", { path, key, value });
      },
      delete(key: string) {
        return callHost("keyValueStore.delete", { path, key });
      },
      async save() {
        await callHost("keyValueStore.save", { path });
      },
    };
  },
};
