import { invokeHostCommand, updaterService, type UpdatePackage } from "../../host";

/**
 * The package this installation could update itself with to the version the notice announces, or
 * null; failures count as none, and so does a package of another version, which the notice would
 * otherwise promise falsely.
 */
export async function probeSelfUpdate(announcedVersion: string): Promise<UpdatePackage | null> {
  try {
    if (!(await invokeHostCommand("can_self_update"))) return null;
    const offered = await updaterService.check();
    return offered?.version === announcedVersion ? offered : null;
  } catch {
    return null;
  }
}
