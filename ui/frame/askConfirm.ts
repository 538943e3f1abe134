export interface ConfirmOptions {
  title: string;
  /** "warning" draws the yes button as a danger button. */
  kind: string;
  /** The yes button's text; the dictionary's confirm text without one. */
  confirmLabel?: string;
  /** The no button's text; the dictionary's cancel text without one. */
  cancelLabel?: string;
}

/** A question with a third answer besides yes and no, drawn as a danger button between them. */
export interface ChoiceOptions extends ConfirmOptions {
  alternativeLabel: string;
}

/** Yes, no (a button, Escape, or the question pushed off the screen), or a question's third answer. */
export type ConfirmAnswer = boolean | "alternative";

/** A question on its way to the dialog, with the means of answering its caller. */
export interface ConfirmQuestion extends ConfirmOptions {
  body: string;
  /** Set for a question with a third answer. */
  alternativeLabel?: string;
  answer(answer: ConfirmAnswer): void;
}

type ConfirmHost = (question: ConfirmQuestion) => void;

/** Which questions a mounted dialog takes: all of them (the shell's), or only those with named answers (the start screen's). */
export type ConfirmHostScope = "every question" | "named answers only";

// Yes-or-no questions show only over the shell; a question with named answers, which no answer of the
// start screen stands for, shows over whatever screen is up.
let host: ConfirmHost | undefined;
let choiceHost: ConfirmHost | undefined;

/** Called by the mounted ConfirmDialog; the returned function empties its slots again. */
export function connectConfirmHost(next: ConfirmHost, scope: ConfirmHostScope = "every question"): () => void {
  if (scope === "every question") host = next;
  choiceHost = next;
  return () => {
    if (host === next) host = undefined;
    if (choiceHost === next) choiceHost = undefined;
  };
}

/**
 * Asks a yes-or-no question in the app's dialog and resolves true for yes.
 * Without a mounted dialog (start or consent screen) the answer is no, at once.
 */
export function askConfirm(body: string, options: ConfirmOptions): Promise<boolean> {
  const show = host;
  if (!show) return Promise.resolve(false);
  return new Promise((resolve) => show({ ...options, body, answer: (answer) => resolve(answer === true) }));
}

/**
 * Asks a question with a third answer in the app's dialog, over the start screen too; no at once while no
 * dialog is mounted (the consent screen).
 */
export function askChoice(body: string, options: ChoiceOptions): Promise<ConfirmAnswer> {
  const show = choiceHost;
  if (!show) return Promise.resolve(false);
  return new Promise((resolve) => show({ ...options, body, answer: resolve }));
}
