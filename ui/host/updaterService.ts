import { callHost } from "./hostTransport";

/** An update the distribution service offers; only `updaterService.downloadAndInstall` uses it. */
export interface UpdatePackage {
  /** The host's handle for the offered package. */
  id: number;
  version: string;
  currentVersion: string;
  date?: string;
  body?: string;
}

declare module "./hostTransport" {
  interface HostOperations {
    "updaterService.check": { args: Record<string, never>; answer: UpdatePackage | null };
    "updaterService.downloadAndInstall": { args: { id: number }; answer: null };
  }
}

export const updaterService = {
  /** The newer package offered for this installation, or null when there is none. */
  check(): Promise<UpdatePackage | null> {
    return callHost("updaterService.check", {});
  },
  /** Downloads the package, checks its signature and replaces the installed program. */
  async downloadAndInstall(update: UpdatePackage): Promise<void> {
    await callHost("updaterService.downloadAndInstall", { id: update.id });
  },
};
