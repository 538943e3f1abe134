import { useCallback, useEffect, useRef, useState, type MouseEvent } from "react";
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

// The keys that make a focused button click itself.
const ACTIVATION_KEYS = ["Enter", " "];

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
  // Each key press is numbered in the order presses began, and keeps its number while the key stays down,
  // repeats included: a question takes only presses numbered after it showed, whether or not a repeat
  // comes marked as one, and whatever key it was and whatever was on screen when it went down.
  const pressOfKey = useRef(new Map<string, number>());
  const lastPress = useRef(0);
  const lastPressBeforeShown = useRef(0);
  const pressedBeforeShown = useCallback(
    (key: string) => (pressOfKey.current.get(key) ?? Infinity) <= lastPressBeforeShown.current,
    [],
  );
  // A click no pointer made (detail 0) while Enter or Space is still down from before the question is that
  // key's activation of the focused button, not an answer.
  const takesClick = useCallback(
    (event: MouseEvent) => event.detail !== 0 || !ACTIVATION_KEYS.some(pressedBeforeShown),
    [pressedBeforeShown],
  );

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
        lastPressBeforeShown.current = lastPress.current;
        setQuestion(next);
      }, scope),
    [scope],
  );
  // A question on screen stays while the screen below it changes; it goes with the dialog.
  useEffect(() => () => settle(false), [settle]);

  useEffect(() => {
    const presses = pressOfKey.current;
    const onKeyDown = (event: KeyboardEvent) => {
      if (!presses.has(event.key)) presses.set(event.key, ++lastPress.current);
      if (!shown.current) return;
      // Both: stopping propagation keeps shortcuts and other listeners away, preventing
      // the default keeps typed characters out of a focused field or editor behind.
      event.stopImmediatePropagation();
      event.preventDefault();
      const threeAnswers = shown.current.alternativeLabel !== undefined;
      if (threeAnswers && moveAmongButtons(event)) return;
      const answer = threeAnswers ? answerByKey(event.key) : ANSWER_KEYS.get(event.key);
      if (answer !== undefined && !event.repeat && !pressedBeforeShown(event.key)) settle(answer);
    };
    const onKeyUp = (event: KeyboardEvent) => presses.delete(event.key);
    // Keys released while the window had no focus send no release here.
    const onBlur = () => presses.clear();
    window.addEventListener("keydown", onKeyDown, true);
    window.addEventListener("keyup", onKeyUp, true);
    window.addEventListener("blur", onBlur);
    return () => {
      window.removeEventListener("keydown", onKeyDown, true);
      window.removeEventListener("keyup", onKeyUp, true);
      window.removeEventListener("blur", onBlur);
    };
  }, [settle, pressedBeforeShown]);

  if (!question) return null;
  return <QuestionCard question={question} onAnswer={settle} takesClick={takesClick} />;
}

interface QuestionCardProps {
  question: ConfirmQuestion;
  onAnswer(answer: ConfirmAnswer): void;
  takesClick(event: MouseEvent): boolean;
}

// Mounted while questions show, one after another, so the focus goes back to what had it before the first.
function QuestionCard({ question, onAnswer, takesClick }: QuestionCardProps) {
  const answerOnClick = (answer: ConfirmAnswer) => (event: MouseEvent) => {
    if (takesClick(event)) onAnswer(answer);
  };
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
            <button
              type="button"
              className="form-button-secondary"
              {...{ [ANSWER_ATTRIBUTE]: "no" }}
              onClick={answerOnClick(false)}
            >
              {question.cancelLabel ?? t.common.cancel}
            </button>
            {question.alternativeLabel !== undefined && (
              <button
                type="button"
                className="form-button-danger"
                {...{ [ANSWER_ATTRIBUTE]: "alternative" }}
                onClick={answerOnClick("alternative")}
              >
                {question.alternativeLabel}
              </button>
            )}
            <button
              ref={yesButton}
              type="button"
              className={question.kind === "warning" ? "form-button-danger" : "form-button-primary"}
              {...{ [ANSWER_ATTRIBUTE]: "yes" }}
              onClick={answerOnClick(true)}
            >
              {question.confirmLabel ?? t.common.confirm}
            </button>
          </div>
        </div>
      </div>
    </div>
  );
}
