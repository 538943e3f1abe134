import { X } from "lucide-react";
import { useState } from "react";
import { linkService, type UpdatePackage } from "../../host";
import { watchDictionary } from "../../i18n";
import { installUpdate } from "./installUpdate";
import type { UpdateInformation } from "./model";
import "./UpdateNotice.css";

export interface UpdateNoticeProps {
  update: UpdateInformation;
  /** The package to install, when this installation can update itself. */
  installable: UpdatePackage | null;
  onDismiss(): void;
  /** Asked after the installation and before the restart; false keeps the program running. */
  mayRestart(): Promise<boolean>;
}

type NoticeState = "idle" | "installing" | "failed";

/** The bar above the top bar that announces a newer version. */
export function UpdateNotice({ update, installable, onDismiss, mayRestart }: UpdateNoticeProps) {
  const t = watchDictionary();
  const [state, setState] = useState<NoticeState>("idle");

  const install = (update: UpdatePackage) => {
    setState("installing");
    installUpdate(update, mayRestart).then(
      (outcome) => outcome === "postponed" && setState("idle"),
      () => setState("failed"),
    );
  };

  return (
    <div className="update-notice" role="status">
      <span className="update-notice-text">
        {state === "failed" ? t.update.installFailed : t.update.available(update.version)}
      </span>
      {installable !== null && state !== "failed" && (
        <button
          type="button"
          className="update-notice-install"
          disabled={state === "installing"}
          onClick={() => install(installable)}
        >
          {state === "installing" ? t.update.installing : t.update.installNow}
        </button>
      )}
      <button
        type="button"
        className="update-notice-link"
        onClick={() => linkService.openUrl(update.novidadesUrl).catch(() => undefined)}
      >
        {t.update.seeWhatsNew}
      </button>
      <button
        type="button"
        className="update-notice-dismiss"
        aria-label={t.update.dismiss}
        title={t.update.dismiss}
        onClick={onDismiss}
      >
        <X size={13} aria-hidden="true" />
      </button>
    </div>
  );
}
