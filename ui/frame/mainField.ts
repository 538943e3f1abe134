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
