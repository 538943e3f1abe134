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
  const field = document.querySelector<HTMLElement>("[data-main-field]") ?? document.querySelector<HTMLElement>("main");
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

// Where the keyboard goes in a view just shown: the marked main field, else the chapter's text, else the first
// field of the view, else its first control.
const FIELDS_OF_A_VIEW = [
  "[data-main-field]",
  ".main-panel .ProseMirror[contenteditable='true']",
  ".main-panel :is(input:not([type='hidden']), textarea, [contenteditable='true']):not([disabled])",
  ".main-panel :is(button, a[href], [tabindex='0']):not([disabled])",
];

// A view drawn with none of them has the main panel itself take the keyboard, so that Tab goes on inside it.
const DRAWN_VIEW = ".main-panel-content > *";
const MAIN_PANEL = "main[tabindex]";

// The view is drawn a few frames later, and a page loaded on demand later still.
const MAX_FRAMES = 120;

/** Whether the keyboard has fallen to the page itself: what held it went away or was disabled. */
export const focusIsLost = () => document.activeElement === null || document.activeElement === document.body;

function fieldOfTheView(): HTMLElement | null {
  const field = FIELDS_OF_A_VIEW.map((selector) => document.querySelector<HTMLElement>(selector)).find((found) => found !== null);
  if (field !== undefined) return field;
  return document.querySelector(DRAWN_VIEW) === null ? null : document.querySelector<HTMLElement>(MAIN_PANEL);
}

/**
 * Once the frames after a question or a change of view are drawn, puts the keyboard in the main view's main
 * field while it has fallen to the page (what held it went with the question or the view before); a focus
 * that something has by then stays where it is.
 */
export function focusMainFieldOnceShown(): void {
  let frames = 0;
  const attempt = () => {
    if (!focusIsLost()) return;
    const field = fieldOfTheView();
    if (field) field.focus({ preventScroll: true });
    else if (++frames < MAX_FRAMES) requestAnimationFrame(attempt);
  };
  requestAnimationFrame(attempt);
}
