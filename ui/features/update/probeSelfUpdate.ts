import { invokeHostCommand, updaterService, type UpdatePackage } from "../../host";

/** The package this installation could update itself with, or null; failures count as none. */
export async function probeSelfUpdate(): Promise<UpdatePackage | null> {
  try {
    if (!(await invokeHostCommand("can_self_update"))) return null;
    return await updaterService.check();
  } catch {
    return null;
  }
}
