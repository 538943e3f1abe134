import { currentDictionary } from "../i18n";

// Reload waits for the autosave copy, but never for ever on a host that does not answer.
const AUTOSAVE_WAIT_MS = 3000;

interface ErrorScreenProps {
  error: unknown;
  /** The autosave write started when the error was caught. */
  autosave(): Promise<void>;
}

function errorMessage(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

export function ErrorScreen({ error, autosave }: ErrorScreenProps) {
  const t = currentDictionary();
  const reload = async () => {
    await Promise.race([autosave(), new Promise((resolve) => setTimeout(resolve, AUTOSAVE_WAIT_MS))]);
    window.location.reload();
  };
  return (
    <div className="error-boundary" role="alert">
      <h1>{t.errorBoundary.title}</h1>
      <p>{t.errorBoundary.body}</p>
      <pre className="error-boundary-detail">{errorMessage(error)}</pre>
      <button type="button" onClick={() => void reload()}>
        {t.errorBoundary.reload}
      </button>
    </div>
  );
}
