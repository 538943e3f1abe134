/**
 * Marks the field a view is typed in first: a chapter's text, an entry's name, the search field, a new
 * world's name. Where two views' fields are on the page, the first in the page's order is the one.
 */
export const MAIN_FIELD = { "data-main-field": "" } as const;

/**
 * Gives the keyboard to the main field of what the window shows or, in a view without one, to the main
 * panel itself, so that the next Tab goes on inside the view instead of from the top of the page.
 */
export function focusMainField(): void {
  const field =
    document.querySelector<HTMLElement>("[data-main-field]") ?? document.querySelector<HTMLElement>("main");
  field?.focus({ preventScroll: true });
}

/** Gives the keyboard back to `opener` while it is on the page, else to the main field. */
export function focusBack(opener: Element | null): void {
  if (opener instanceof HTMLElement && opener.isConnected && opener !== document.body) {
    opener.focus({ preventScroll: true });
  } else {
    focusMainField();
  }
}

// Where an answer to a question leaves the keyboard: the marked main field, else the chapter's text, else the
// first field of the view shown, else its first control.
const FIELDS_AFTER_A_QUESTION = [
  "[data-main-field]",
  ".main-panel .ProseMirror[contenteditable='true']",
  ".main-panel :is(input:not([type='hidden']), textarea, [contenteditable='true']):not([disabled])",
  ".main-panel :is(button, a[href], [tabindex='0']):not([disabled])",
];

// The view an answer opens is drawn a few frames later, and a page loaded on demand later still.
const MAX_FRAMES = 120;

/** Whether the keyboard has fallen to the page itself: what held it went away or was disabled. */
export const focusIsLost = () => document.activeElement === null || document.activeElement === document.body;

/**
 * Once the frames after a question are drawn, puts the keyboard in the main view's main field, unless
 * something (what had the focus before the question) has it by then.
 */
export function focusMainFieldOnceShown(): void {
  let frames = 0;
  const attempt = () => {
    if (!focusIsLost()) return;
    const field = FIELDS_AFTER_A_QUESTION.map((selector) => document.querySelector<HTMLElement>(selector)).find(
      (found) => found !== null,
    );
    if (field) field.focus({ preventScroll: true });
    else if (++frames < MAX_FRAMES) requestAnimationFrame(attempt);
  };
  requestAnimationFrame(attempt);
}
