import { X } from "lucide-react";
import { useState } from "react";
import { linkService, type UpdatePackage } from "../../host";
import { watchDictionary } from "../../i18n";
import { installUpdate, restartIntoUpdate, type RestartOutcome } from "./installUpdate";
import type { UpdateInformation } from "./model";
import "./UpdateNotice.css";

export interface UpdateNoticeProps {
  update: UpdateInformation;
  /** The package to install, when this installation can update itself. */
  installable: UpdatePackage | null;
  /** The package is installed and the new version waits for a restart. */
  installed: boolean;
  /** Called once the package is installed, before the restart is asked for. */
  onInstalled(): void;
  onDismiss(): void;
  /** Asked after the installation and before the restart; false keeps the program running. */
  mayRestart(): Promise<boolean>;
}

type NoticeState = "idle" | "busy" | "failed";

/** The bar above the top bar that announces a newer version. */
export function UpdateNotice({ update, installable, installed, onInstalled, onDismiss, mayRestart }: UpdateNoticeProps) {
  const t = watchDictionary();
  const [state, setState] = useState<NoticeState>("idle");

  const run = (step: () => Promise<RestartOutcome>) => {
    setState("busy");
    step().then(
      (outcome) => outcome === "postponed" && setState("idle"),
      () => setState("failed"),
    );
  };

  // Once installed, only the restart is left to offer.
  const button =
    installable === null || state === "failed"
      ? null
      : installed
        ? { label: t.update.restartNow, start: () => run(() => restartIntoUpdate(mayRestart)) }
        : {
            label: state === "busy" ? t.update.installing : t.update.installNow,
            start: () => run(() => installUpdate(installable, mayRestart, onInstalled)),
          };
  const text =
    state === "failed"
      ? t.update.installFailed
      : installed && installable !== null
        ? t.update.installed(installable.version)
        : t.update.available(update.version);

  return (
    <div className="update-notice" role="status">
      <span className="update-notice-text">{text}</span>
      {button && (
        <button type="button" className="update-notice-install" disabled={state === "busy"} onClick={button.start}>
          {button.label}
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
