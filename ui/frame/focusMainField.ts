// The field of the main view that takes the keyboard when nothing else has it: the chapter's text, else the
// first field of the view shown, else its first control.
const MAIN_FIELDS = [
  ".main-panel .ProseMirror[contenteditable='true']",
  ".main-panel :is(input:not([type='hidden']), textarea, [contenteditable='true']):not([disabled])",
  ".main-panel :is(button, a[href], [tabindex='0']):not([disabled])",
];

// The view an answer opens is drawn a few frames later, and a page loaded on demand later still.
const MAX_FRAMES = 120;

const focusIsLost = () => document.activeElement === null || document.activeElement === document.body;

/**
 * Once the frames after a question are drawn, puts the keyboard in the main view's main field, unless
 * something (what had the focus before the question) has it by then.
 */
export function focusMainFieldOnceShown(): void {
  let frames = 0;
  const attempt = () => {
    if (!focusIsLost()) return;
    const field = MAIN_FIELDS.map((selector) => document.querySelector<HTMLElement>(selector)).find((found) => found !== null);
    if (field) field.focus({ preventScroll: true });
    else if (++frames < MAX_FRAMES) requestAnimationFrame(attempt);
  };
  requestAnimationFrame(attempt);
}
