import { callHost } from "./hostTransport";

declare module "./hostTransport" {
  interface HostOperations {
    "pathService.appDataDirectory": { args: Record<string, never>; answer: string };
    "pathService.join": { args: { parts: string[] }; answer: string };
  }
}

export const pathService = {
  /** The application data directory, where preferences.json and the autosave file live. */
  appDataDirectory(): Promise<string> {
    return callHost("pathService.appDataDirectory", {});
  },
  /** The parts joined with one separator between them, nothing else changed. */
  join(...parts: string[]): Promise<string> {
    return callHost("pathService.join", { parts });
  },
};
