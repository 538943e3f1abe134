import { useEffect, useRef, type ReactNode } from "react";
import { X } from "lucide-react";
import { useModalFocus } from "./useModalFocus";

export interface ModalProps {
  title: string;
  onClose(): void;
  children: ReactNode;
}

/** A card above the page, holding the keyboard while it shows; the caller decides when it is mounted. */
export function Modal({ title, onClose, children }: ModalProps) {
  // A drag that starts inside the card (selecting text in a field) and ends on the
  // overlay is no click outside.
  const pressedOnOverlay = useRef(false);
  const card = useRef<HTMLDivElement>(null);
  useModalFocus(card);

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === "Escape") onClose();
    };
    window.addEventListener("keydown", onKeyDown);
    return () => window.removeEventListener("keydown", onKeyDown);
  }, [onClose]);

  return (
    <div
      className="modal-overlay"
      onMouseDown={(event) => {
        pressedOnOverlay.current = event.target === event.currentTarget;
      }}
      onClick={(event) => {
        if (pressedOnOverlay.current && event.target === event.currentTarget) onClose();
      }}
    >
      <div ref={card} className="modal-card" role="dialog" aria-modal="true" aria-label={title} tabIndex={-1}>
        <div className="modal-header">
          <h2 className="modal-title">{title}</h2>
          <button type="button" className="icon-button" aria-label="Fechar" onClick={onClose}>
            <X size={15} aria-hidden />
          </button>
        </div>
        <div className="modal-body">{children}</div>
      </div>
    </div>
  );
}
