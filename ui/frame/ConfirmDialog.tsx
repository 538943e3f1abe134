import { useCallback, useEffect, useRef, useState } from "react";
import { watchDictionary } from "../i18n";
import { connectConfirmHost, type ConfirmAnswer, type ConfirmHostScope, type ConfirmQuestion } from "./askConfirm";
import { focusMainFieldOnceShown } from "./mainField";
import { TOPMOST_LAYER_ATTRIBUTE, useModalFocus } from "./useModalFocus";

const ANSWER_KEYS = new Map([
  ["Enter", true],
  ["Escape", false],
]);

// A question with three named answers is answered by the button in focus; these keys go from one to the next.
const NEXT_BUTTON_KEYS = new Set(["ArrowRight", "ArrowDown"]);
const PREVIOUS_BUTTON_KEYS = new Set(["ArrowLeft", "ArrowUp"]);
const ANSWER_ATTRIBUTE = "data-answer";

function answerButtons(): HTMLButtonElement[] {
  return Array.from(document.querySelectorAll<HTMLButtonElement>(`.confirm-dialog-actions button[${ANSWER_ATTRIBUTE}]`));
}

const ANSWERS = new Map<string | null | undefined, ConfirmAnswer>([
  ["yes", true],
  ["no", false],
  ["alternative", "alternative"],
]);

const answerOf = (button: Element | null): ConfirmAnswer | undefined => ANSWERS.get(button?.getAttribute(ANSWER_ATTRIBUTE));

// Moves the focus to the next or previous button, round the row; true when the key was one that moves it.
function moveAmongButtons(event: KeyboardEvent): boolean {
  // With Shift held, the web view on X11 names the Tab key "Unidentified" (ISO_Left_Tab); its code stays Tab.
  const tab = event.key === "Tab" || event.code === "Tab";
  const backwards = tab ? event.shiftKey : PREVIOUS_BUTTON_KEYS.has(event.key);
  if (!tab && !backwards && !NEXT_BUTTON_KEYS.has(event.key)) return false;
  const buttons = answerButtons();
  const current = buttons.indexOf(document.activeElement as HTMLButtonElement);
  const step = backwards ? -1 : 1;
  const next = current < 0 ? (backwards ? buttons.length - 1 : 0) : (current + step + buttons.length) % buttons.length;
  buttons[next]?.focus();
  return true;
}

// Enter (and Space) answer with the button in focus, or yes while none is.
function answerByKey(key: string): ConfirmAnswer | undefined {
  if (key !== "Enter" && key !== " ") return ANSWER_KEYS.get(key);
  return answerOf(document.activeElement) ?? (key === "Enter" ? true : undefined);
}

export interface ConfirmDialogProps {
  /** The questions it takes; every question unless told otherwise. */
  scope?: ConfirmHostScope;
}

/**
 * The host of askConfirm's questions; mounted once, above the start screen and the shell.
 * While a question shows, every key press stops here, before anything else on the page.
 */
export function ConfirmDialog({ scope = "every question" }: ConfirmDialogProps) {
  const [question, setQuestion] = useState<ConfirmQuestion>();
  const shown = useRef<ConfirmQuestion>(undefined);

  const settle = useCallback((answer: ConfirmAnswer) => {
    const current = shown.current;
    if (!current) return;
    shown.current = undefined;
    setQuestion(undefined);
    current.answer(answer);
    // What the answer opens takes the keyboard when nothing else had it before the question.
    focusMainFieldOnceShown();
  }, []);

  useEffect(
    () =>
      connectConfirmHost((next) => {
        // The caller of a question pushed off the screen still gets an answer: no.
        shown.current?.answer(false);
        shown.current = next;
        setQuestion(next);
      }, scope),
    [scope],
  );
  // A question on screen stays while the screen below it changes; it goes with the dialog.
  useEffect(() => () => settle(false), [settle]);

  useEffect(() => {
    // Keys held down since before the current question (auto-repeat) never answer it,
    // so one long Enter cannot say yes to a question and to the one that follows.
    const held = new Set<string>();
    const onKeyDown = (event: KeyboardEvent) => {
      const threeAnswers = shown.current?.alternativeLabel !== undefined;
      const answer = threeAnswers ? answerByKey(event.key) : ANSWER_KEYS.get(event.key);
      const alreadyHeld = event.repeat || held.has(event.key);
      if (answer !== undefined || ANSWER_KEYS.has(event.key)) held.add(event.key);
      if (!shown.current) return;
      // Both: stopping propagation keeps shortcuts and other listeners away, preventing
      // the default keeps typed characters out of a focused field or editor behind.
      event.stopImmediatePropagation();
      event.preventDefault();
      if (threeAnswers && moveAmongButtons(event)) return;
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
  const yesButton = useRef<HTMLButtonElement>(null);
  useModalFocus(card);
  const threeAnswers = question.alternativeLabel !== undefined;
  // The named answers start on the one that loses nothing and is the question's yes.
  useEffect(() => {
    if (threeAnswers) yesButton.current?.focus({ preventScroll: true });
  }, [question, threeAnswers]);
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
            <button type="button" className="form-button-secondary" {...{ [ANSWER_ATTRIBUTE]: "no" }} onClick={() => onAnswer(false)}>
              {question.cancelLabel ?? t.common.cancel}
            </button>
            {question.alternativeLabel !== undefined && (
              <button
                type="button"
                className="form-button-danger"
                {...{ [ANSWER_ATTRIBUTE]: "alternative" }}
                onClick={() => onAnswer("alternative")}
              >
                {question.alternativeLabel}
              </button>
            )}
            <button
              ref={yesButton}
              type="button"
              className={question.kind === "warning" ? "form-button-danger" : "form-button-primary"}
              {...{ [ANSWER_ATTRIBUTE]: "yes" }}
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
