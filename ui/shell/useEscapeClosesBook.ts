import { useEffect } from "react";

/**
 * While the publishing page shows, Escape closes it, unless something on the page took the key for itself (a
 * menu, the preset's name, the drawer) by preventing its default: their listeners may hear the key after this
 * one, so it is looked at once the key has gone round them all.
 */
export function useEscapeClosesBook(bookOpen: boolean, closeBook: () => void): void {
  useEffect(() => {
    if (!bookOpen) return;
    const timers = new Set<number>();
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== "Escape") return;
      const timer = window.setTimeout(() => {
        timers.delete(timer);
        if (!event.defaultPrevented) closeBook();
      });
      timers.add(timer);
    };
    window.addEventListener("keydown", onKeyDown);
    return () => {
      window.removeEventListener("keydown", onKeyDown);
      timers.forEach((timer) => window.clearTimeout(timer));
    };
  }, [bookOpen, closeBook]);
}
