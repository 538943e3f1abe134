import { currentDictionary } from "../i18n";
import { dialogService } from "../host";

/** A rejected host call carries the host's own text; a front-end error reads "Kind: message". */
export function errorText(error: unknown): string {
  if (error instanceof Error) return `${error.name}: ${error.message}`;
  return String(error);
}

/**
 * Reports a failure in the native error box as "context: error", after writing both to the
 * console. Resolves when the box is closed; a box that cannot be shown is left at the console line.
 */
export async function showErrorBox(context: string, error: unknown): Promise<void> {
  console.error(context, error);
  try {
    await dialogService.message(`${context}: ${errorText(error)}`, {
      title: currentDictionary().errors.title,
      kind: "error",
    });
  } catch {
    // Nowhere else to report it.
  }
}
