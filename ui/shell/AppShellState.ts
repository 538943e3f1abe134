import type { ShareCardContent } from "../features/share-card";
import type { UpdateInformation } from "../features/update";
import type { UpdatePackage } from "../host";
import type { ConsentState } from "../consent/usageConsent";
import { INITIAL_SHELL_VIEW, type ShellViewState } from "./shellViewState";

/** All view state of the front end, held by AppShell; none of it is stored or survives a reload. */
export interface AppShellState extends ShellViewState {
  /** The card of the open share-card dialog. */
  shareCard: ShareCardContent | null;
  /** The save-before-closing question shows. */
  closeDialogOpen: boolean;
  /** A save-then-close is running. */
  closing: boolean;
  consent: ConsentState;
  /** What the version check found; the update notice shows while it is set. */
  update: UpdateInformation | null;
  /** The update package the self-update probe found. */
  installable: UpdatePackage | null;
  /** That package is installed and waits for a restart; kept while the notice is hidden. */
  updateInstalled: boolean;
  /**
   * An installed update waits to restart on the save-before-closing question; called with true
   * once the changes are saved or dropped, false when the user cancels.
   */
  restartQuestion: ((restart: boolean) => void) | null;
  onboardingOpen: boolean;
}

export const INITIAL_APP_SHELL_STATE: AppShellState = {
  ...INITIAL_SHELL_VIEW,
  shareCard: null,
  closeDialogOpen: false,
  closing: false,
  consent: "not read",
  update: null,
  installable: null,
  updateInstalled: false,
  restartQuestion: null,
  onboardingOpen: false,
};
