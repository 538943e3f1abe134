import { processService, updaterService, type UpdatePackage } from "../../host";

/**
 * Downloads and installs the package, then restarts once `mayRestart` agrees (it handles the
 * unsaved changes as closing the window does). "postponed" when it did not agree: the new version
 * starts next time. Rejects when the download, the signature check, the installation or the
 * restart fails.
 */
export async function installUpdate(
  update: UpdatePackage,
  mayRestart: () => Promise<boolean>,
): Promise<"restarting" | "postponed"> {
  await updaterService.downloadAndInstall(update);
  if (!(await mayRestart())) return "postponed";
  await processService.restart();
  return "restarting";
}
