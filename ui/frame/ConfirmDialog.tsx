import { useCallback, useEffect, useRef, useState } from "react";
import { watchDictionary } from "../i18n";
import { connectConfirmHost, type ConfirmAnswer, type ConfirmQuestion } from "./askConfirm";
import { TOPMOST_LAYER_ATTRIBUTE, useModalFocus } from "./useModalFocus";

const ANSWER_KEYS = new Map([
  ["Enter", true],
  ["Escape", false],
]);

/**
 * The host of askConfirm's questions; mounted once, as the shell's first child.
 * While a question shows, every key press stops here, before anything else on the page.
 */
export function ConfirmDialog() {
  const [question, setQuestion] = useState<ConfirmQuestion>();
  const shown = useRef<ConfirmQuestion>(undefined);

  const settle = useCallback((answer: ConfirmAnswer) => {
    const current = shown.current;
    if (!current) return;
    shown.current = undefined;
    setQuestion(undefined);
    current.answer(answer);
  }, []);

  useEffect(() => {
    const disconnect = connectConfirmHost((next) => {
      // The caller of a question pushed off the screen still gets an answer: no.
      shown.current?.answer(false);
      shown.current = next;
      setQuestion(next);
    });
    return () => {
      disconnect();
      settle(false);
    };
  }, [settle]);

  useEffect(() => {
    // Keys held down since before the current question (auto-repeat) never answer it,
    // so one long Enter cannot say yes to a question and to the one that follows.
    const held = new Set<string>();
    const onKeyDown = (event: KeyboardEvent) => {
      const answer = ANSWER_KEYS.get(event.key);
      const alreadyHeld = event.repeat || held.has(event.key);
      if (answer !== undefined) held.add(event.key);
      if (!shown.current) return;
      // Both: stopping propagation keeps shortcuts and other listeners away, preventing
      // the default keeps typed characters out of a focused field or editor behind.
      event.stopImmediatePropagation();
      event.preventDefault();
      if (answer !== undefined && !alreadyHeld) settle(answer);
    };
    const onKeyUp = (event: KeyboardEvent) => held.delete(event.key);
    const onBlur = () => held.clear();
    window.addEventListener("keydown", onKeyDown, true);
    window.addEventListener("keyup", onKeyUp, true);
    window.addEventListener("blur", onBlur);
    return () => {
      window.removeEventListener("keydown", onKeyDown, true);
      window.removeEventListener("keyup", onKeyUp, true);
      window.removeEventListener("blur", onBlur);
    };
  }, [settle]);

  if (!question) return null;
  return <QuestionCard question={question} onAnswer={settle} />;
}

interface QuestionCardProps {
  question: ConfirmQuestion;
  onAnswer(answer: ConfirmAnswer): void;
}

// Mounted while questions show, one after another, so the focus goes back to what had it before the first.
function QuestionCard({ question, onAnswer }: QuestionCardProps) {
  const t = watchDictionary();
  const card = useRef<HTMLDivElement>(null);
  useModalFocus(card);
  return (
    <div className="modal-overlay" {...{ [TOPMOST_LAYER_ATTRIBUTE]: "" }}>
      <div
        ref={card}
        className="modal-card unsaved-dialog"
        role="dialog"
        aria-modal="true"
        aria-label={question.title}
        tabIndex={-1}
      >
        <div className="modal-body">
          <h2 className="unsaved-dialog-title">{question.title}</h2>
          <p className="unsaved-dialog-body">{question.body}</p>
          <div className="confirm-dialog-actions">
            <button type="button" className="form-button-secondary" onClick={() => onAnswer(false)}>
              {question.cancelLabel ?? t.common.cancel}
            </button>
            {question.alternativeLabel !== undefined && (
              <button type="button" className="form-button-danger" onClick={() => onAnswer("alternative")}>
                {question.alternativeLabel}
              </button>
            )}
            <button
              type="button"
              className={question.kind === "warning" ? "form-button-danger" : "form-button-primary"}
              onClick={() => onAnswer(true)}
            >
              {question.confirmLabel ?? t.common.confirm}
            </button>
          </div>
        </div>
      </div>
    </div>
  );
}
