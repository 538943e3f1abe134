import { errorText, showErrorBox } from "../../frame/showErrorBox";
import { currentDictionary } from "../../i18n";

const waiting: unknown[] = [];
let reporting: Promise<void> | null = null;

async function reportWaiting(): Promise<void> {
  for (let errors = waiting.splice(0); errors.length > 0; errors = waiting.splice(0)) {
    const error = errors.length === 1 ? errors[0] : errors.map(errorText).join("\n");
    await showErrorBox(currentDictionary().errors.open, error);
  }
  // Reached in the same turn as the last check: a failure after it starts a new round.
  reporting = null;
}

/**
 * Shows why a document named by a later launch did not open. Many launches at once must not
 * bury the window under as many native boxes: one box shows at a time, and the failures that come
 * while it is open show together in the next one, one error (naming its document) per line.
 * None is dropped. Resolves once the box that shows this failure is closed.
 */
export function reportLaterLaunchFailure(error: unknown): Promise<void> {
  waiting.push(error);
  reporting ??= reportWaiting();
  return reporting;
}
