import { useEffect, useState, type RefObject } from "react";
import { focusBack } from "./mainField";

// What Tab stops at inside a dialog: enabled controls and anything given a place in the tab order.
const TABBABLE = [
  "a[href]",
  "button:not([disabled])",
  "input:not([disabled]):not([type='hidden'])",
  "select:not([disabled])",
  "textarea:not([disabled])",
  "[contenteditable='true']",
  "[tabindex]",
].join(",");

/** The element that marks a layer no other dialog may cover: the question asked above everything. */
export const TOPMOST_LAYER_ATTRIBUTE = "data-topmost-layer";

function tabbablesIn(card: HTMLElement): HTMLElement[] {
  return Array.from(card.querySelectorAll<HTMLElement>(TABBABLE)).filter((element) => element.tabIndex >= 0);
}

/** Makes everything on the page but the card's own branch inert; the returned function undoes exactly that. */
function makePageBehindInert(card: HTMLElement): () => void {
  const madeInert: Element[] = [];
  for (let node: Element = card; node !== document.body && node.parentElement !== null; node = node.parentElement) {
    for (const sibling of Array.from(node.parentElement.children)) {
      if (sibling === node || sibling.hasAttribute("inert") || sibling.hasAttribute(TOPMOST_LAYER_ATTRIBUTE)) continue;
      sibling.setAttribute("inert", "");
      madeInert.push(sibling);
    }
  }
  return () => madeInert.forEach((element) => element.removeAttribute("inert"));
}

/**
 * Holds the keyboard inside a dialog for as long as the calling component is mounted: the page behind is
 * inert, Tab and Shift+Tab go round the card's controls, the card takes the focus unless something in it
 * already has it, and the focus goes back to what had it before the dialog opened. With `orMainField`, when
 * that has left the page meanwhile, the main field of the view behind takes it.
 */
export function useModalFocus(cardRef: RefObject<HTMLElement | null>, orMainField = false): void {
  // Read while the dialog is first drawn, before a field inside it takes the focus.
  const [opener] = useState(() => document.activeElement);

  useEffect(() => {
    const card = cardRef.current;
    if (card === null) return;
    const restorePage = makePageBehindInert(card);
    if (!card.contains(document.activeElement)) card.focus({ preventScroll: true });

    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== "Tab" || event.defaultPrevented) return;
      const stops = tabbablesIn(card);
      const first = stops[0];
      const last = stops[stops.length - 1];
      const active = document.activeElement;
      const inside = active instanceof HTMLElement && card.contains(active);
      let next: HTMLElement | undefined;
      if (first === undefined) next = card;
      else if (event.shiftKey && (!inside || active === first || active === card)) next = last;
      else if (!event.shiftKey && (!inside || active === last)) next = first;
      if (next === undefined) return;
      event.preventDefault();
      next.focus();
    };
    document.addEventListener("keydown", onKeyDown);

    return () => {
      document.removeEventListener("keydown", onKeyDown);
      restorePage();
      const openerStays = opener instanceof HTMLElement && opener.isConnected && opener !== document.body;
      if (openerStays || orMainField) focusBack(opener);
    };
  }, [cardRef, opener, orMainField]);
}
