import { errorText, showErrorBox } from "../../frame/showErrorBox";
import { currentDictionary } from "../../i18n";

/**
 * Shows why documents named by later launches did not open. Many launches at once must not bury the window under
 * as many native boxes: one box shows at a time, and the failures that come while it is open show together in the
 * next one, one error (naming its document) per line. None is dropped.
 */
export class LaterLaunchFailures {
  readonly #waiting: unknown[] = [];
  #reporting: Promise<void> | null = null;

  async #reportWaiting(): Promise<void> {
    for (let errors = this.#waiting.splice(0); errors.length > 0; errors = this.#waiting.splice(0)) {
      const error = errors.length === 1 ? errors[0] : errors.map(errorText).join("\n");
      await showErrorBox(currentDictionary().errors.open, error);
    }
    // Reached in the same turn as the last check: a failure after it starts a new round.
    this.#reporting = null;
  }

  /** Shows `error` with the others that wait; resolves once the box that shows it is closed. */
  report(error: unknown): Promise<void> {
    this.#waiting.push(error);
    this.#reporting ??= this.#reportWaiting();
    return this.#reporting;
  }
}
