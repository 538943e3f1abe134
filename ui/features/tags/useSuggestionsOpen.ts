import { useEffect, useRef, useState } from "react";

// Long enough for a press on a suggestion to land before the list goes.
const CLOSE_DELAY_MS = 100;

/** Whether an input's suggestion list is open: opened by focus and typing, closed a moment after the input is left. */
export function useSuggestionsOpen() {
  const [open, setOpen] = useState(false);
  const closeTimer = useRef<number | undefined>(undefined);
  useEffect(() => () => window.clearTimeout(closeTimer.current), []);
  return {
    open,
    setOpen,
    onFocus: () => {
      window.clearTimeout(closeTimer.current);
      setOpen(true);
    },
    onBlur: () => {
      closeTimer.current = window.setTimeout(() => setOpen(false), CLOSE_DELAY_MS);
    },
  };
}
