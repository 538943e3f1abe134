import { processService, updaterService, type UpdatePackage } from "../../host";

/** How an installation or a restart into it ended, unless it failed. */
export type RestartOutcome = "restarting" | "postponed";

/**
 * Restarts into the installed update once `mayRestart` agrees (it handles the unsaved changes as
 * closing the window does). "postponed" when it did not agree: the new version starts next time.
 * Rejects when the restart cannot happen.
 */
export async function restartIntoUpdate(mayRestart: () => Promise<boolean>): Promise<RestartOutcome> {
  if (!(await mayRestart())) return "postponed";
  await processService.restart();
  return "restarting";
}

/**
 * Downloads and installs the package, tells `onInstalled`, then restarts as `restartIntoUpdate`
 * does. Rejects when the download, the signature check, the installation or the restart fails.
 */
export async function installUpdate(
  update: UpdatePackage,
  mayRestart: () => Promise<boolean>,
  onInstalled: () => void,
): Promise<RestartOutcome> {
  await updaterService.downloadAndInstall(update);
  onInstalled();
  return restartIntoUpdate(mayRestart);
}
