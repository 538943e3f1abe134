import { callHost } from "./hostTransport";

declare module "./hostTransport" {
  interface HostOperations {
    "processService.restart": { args: Record<string, never>; answer: null };
  }
}

export const processService = {
  /** Ends the application and starts it again; only in builds with the updater. */
  async restart(): Promise<void> {
    await callHost("processService.restart", {});
  },
};
