import { useEffect, useState, type FormEvent } from "react";
import {
  type DocumentFiles,
  displayNameFromPath,
  getRecentFileName,
  getRecentFiles,
  openRecentFile,
  runOpenCommand,
} from "../features/document-file";
import { universeStore } from "../features/universe";
import { MAIN_FIELD } from "../frame/mainField";
import { currentDictionary, watchDictionary } from "../i18n";
import { bumpUsageCounter } from "../usage/bumpUsageCounter";

interface RecentDocument {
  path: string;
  name: string;
}

async function readRecentDocuments(): Promise<RecentDocument[]> {
  const paths = await getRecentFiles();
  return Promise.all(paths.map(async (path) => ({ path, name: (await getRecentFileName(path)) ?? displayNameFromPath(path) })));
}

/** Read once, when the screen is first drawn; a list that cannot be read is not shown. */
function useRecentDocuments() {
  const [recent, setRecent] = useState<RecentDocument[]>([]);
  useEffect(() => {
    let mounted = true;
    readRecentDocuments().then(
      (documents) => mounted && setRecent(documents),
      () => undefined,
    );
    return () => {
      mounted = false;
    };
  }, []);
  const drop = (path: string) => setRecent((documents) => documents.filter((document) => document.path !== path));
  return { recent, drop };
}

/** The start screen, while no universe is open: a new world, an existing one or a recent one, opened through `files`. */
export function WelcomeScreen({ files }: { files: DocumentFiles }) {
  const t = watchDictionary();
  // The language of the moment the screen is first drawn, kept when the language changes.
  const [name, setName] = useState(() => currentDictionary().welcome.defaultUniverseName);
  const { recent, drop } = useRecentDocuments();

  const createWorld = (event: FormEvent) => {
    event.preventDefault();
    const trimmed = name.trim();
    if (trimmed === "") return;
    universeStore.getState().newUniverse(trimmed);
    void bumpUsageCounter("universesCreated");
  };

  const openRecent = async (path: string) => {
    if (!(await openRecentFile(files, path))) drop(path);
  };

  return (
    <main className="welcome-screen">
      <h1 className="welcome-title">{t.welcome.title}</h1>
      <p className="welcome-subtitle">{t.welcome.subtitle}</p>
      <form className="welcome-form" onSubmit={createWorld}>
        <input
          className="welcome-name-input"
          {...MAIN_FIELD}
          value={name}
          placeholder={t.welcome.universeName}
          aria-label={t.welcome.universeName}
          onChange={(event) => setName(event.target.value)}
        />
        <button type="submit" className="welcome-submit">
          {t.welcome.newUniverse}
        </button>
      </form>
      <button type="button" className="welcome-open-link" onClick={() => void runOpenCommand(files)}>
        {t.welcome.openExisting}
      </button>
      {recent.length > 0 && (
        <section className="welcome-recent">
          <h2 className="welcome-recent-label">{t.welcome.recent}</h2>
          {recent.map((document) => (
            <button
              key={document.path}
              type="button"
              className="welcome-recent-item"
              title={document.path}
              onClick={() => void openRecent(document.path)}
            >
              {document.name}
            </button>
          ))}
        </section>
      )}
    </main>
  );
}
