import { useCallback, useEffect, useId, useLayoutEffect, useRef } from "react";
import { useModalFocus } from "../../frame/useModalFocus";
import { watchDictionary } from "../../i18n";
import "./SaveBeforeCloseDialog.css";

export interface SaveBeforeCloseDialogProps {
  /** A save is running: the buttons and keys do nothing. */
  busy: boolean;
  /** Starts the save; no second save starts before the returned promise settles. */
  onSave(): Promise<unknown> | void;
  onDiscard(): void;
  onCancel(): void;
}

/**
 * The question shown when the window is closed with unsaved changes: save, don't save or cancel.
 * While it shows, Enter saves and Escape cancels wherever the focus is.
 */
export function SaveBeforeCloseDialog({ busy, onSave, onDiscard, onCancel }: SaveBeforeCloseDialogProps) {
  const t = watchDictionary();
  const titleId = useId();
  const saveButton = useRef<HTMLButtonElement>(null);
  // Set in the same turn as the key press or click, so a second one right after cannot start
  // another save before the busy flag has come back through a redraw.
  const saving = useRef(false);
  const current = useRef({ busy, onSave, onCancel });
  useLayoutEffect(() => {
    current.current = { busy, onSave, onCancel };
  });

  const save = useCallback(() => {
    if (saving.current || current.current.busy) return;
    saving.current = true;
    const settled = () => {
      saving.current = false;
    };
    Promise.resolve(current.current.onSave()).then(settled, settled);
  }, []);

  useEffect(() => saveButton.current?.focus(), []);
  const card = useRef<HTMLDivElement>(null);
  useModalFocus(card);

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== "Enter" && event.key !== "Escape") return;
      // Keeps the focused button from acting on the same Enter.
      event.preventDefault();
      if (saving.current || current.current.busy) return;
      if (event.key === "Enter") save();
      else current.current.onCancel();
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, [save]);

  return (
    <div className="modal-overlay">
      <div
        ref={card}
        className="modal-card unsaved-dialog"
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        tabIndex={-1}
      >
        <h2 id={titleId} className="unsaved-dialog-title">
          {t.dialogs.saveOnCloseTitle}
        </h2>
        <p className="unsaved-dialog-body">{t.dialogs.saveOnCloseBody}</p>
        <div className="unsaved-dialog-actions">
          <button type="button" className="form-button-secondary" disabled={busy} onClick={onCancel}>
            {t.common.cancel}
          </button>
          <div className="unsaved-dialog-decisions">
            <button type="button" className="form-button-secondary" disabled={busy} onClick={onDiscard}>
              {t.dialogs.dontSave}
            </button>
            <button ref={saveButton} type="button" className="form-button-primary" disabled={busy} onClick={save}>
              {busy ? t.dialogs.saving : t.common.save}
            </button>
          </div>
        </div>
      </div>
    </div>
  );
}
