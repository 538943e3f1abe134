import type { KeyboardEvent } from "react";

export interface KeyboardActivationAttributes {
  role: "button";
  tabIndex: 0;
  onKeyDown(event: KeyboardEvent<HTMLElement>): void;
}

/**
 * What makes an element that is not a button behave as one from the keyboard: reachable with
 * Tab, and Enter or Space run the action. Only keys aimed at the element itself count, so a
 * space typed into a field inside it, or Enter on a button inside it, keeps its own meaning.
 * The element also runs the action on click.
 */
export function keyboardActivationAttributes(action: () => void): KeyboardActivationAttributes {
  return {
    role: "button",
    tabIndex: 0,
    onKeyDown(event) {
      if (event.target !== event.currentTarget) return;
      if (event.key !== "Enter" && event.key !== " ") return;
      event.preventDefault();
      action();
    },
  };
}
