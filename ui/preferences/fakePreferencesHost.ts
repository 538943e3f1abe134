// Test support: a key-value store in memory standing in for the host's, with the latency of
// a real host call between every step so that interleavings show.
type Operation = "load" | "get" | "set" | "delete" | "save";

const hostLatency = () => new Promise((resolve) => setTimeout(resolve, 0));

function createFakePreferencesHost() {
  let values = new Map<string, unknown>();
  let onDisk: Record<string, unknown> = {};
  const failing = new Set<Operation>();
  const loads: string[] = [];

  const step = async (operation: Operation) => {
    await hostLatency();
    if (failing.has(operation)) throw `${operation} failed`;
  };

  const file = {
    async get(key: string): Promise<unknown> {
      await step("get");
      return values.get(key);
    },
    async set(key: string, value: unknown): Promise<void> {
      await step("set");
      values.set(key, structuredClone(value));
    },
    async delete(key: string): Promise<boolean> {
      await step("delete");
      return values.delete(key);
    },
    async save(): Promise<void> {
      await step("save");
      onDisk = Object.fromEntries(structuredClone([...values]));
    },
  };

  return {
    keyValueStore: {
      async load(name: string) {
        loads.push(name);
        await step("load");
        return file;
      },
    },
    /** Starts a test from this file content, with nothing failing. */
    reset(stored: Record<string, unknown> = {}) {
      values = new Map(Object.entries(structuredClone(stored)));
      onDisk = structuredClone(stored);
      failing.clear();
      loads.length = 0;
    },
    fail(...operations: Operation[]) {
      for (const operation of operations) failing.add(operation);
    },
    /** The file as the last save wrote it. */
    onDisk: () => onDisk,
    loads,
  };
}

export const fakePreferencesHost = createFakePreferencesHost();
