import { watchDictionary } from "../../../i18n";
import type { Universe } from "../../universe/model";
import { CoverPreview, getCoverDesign } from "../cover";
import { cutText, validateForEpub, type PublishSettings } from "../model";
import { shownName } from "../../../frame/shownName";

const MARK_COLOURS = { ok: "var(--color-ok)", warning: "var(--color-warning)", error: "var(--color-error)" } as const;

// Series with its volume and the year, each when set.
function seriesLine(universe: Universe): string {
  const metadata = universe.metadata ?? {};
  const series = (metadata.series ?? "").trim();
  const volume = series !== "" && metadata.seriesIndex !== undefined ? ` #${metadata.seriesIndex}` : "";
  const year = (metadata.publishedAt ?? "").slice(0, 4);
  return [series === "" ? "" : `${series}${volume}`, year].filter((part) => part !== "").join(" · ");
}

/** The Metadata step's side panel: the book as a library shows it, and the EPUB check. */
export function MetadataPanel({ universe, settings }: { universe: Universe; settings: PublishSettings }) {
  const t = watchDictionary();
  const series = seriesLine(universe);
  const firstLine = (universe.description ?? "").split("\n")[0];
  return (
    <div className="publish-metadata-panel">
      <div className="publish-panel-label">{t.publish.libraryPreview}</div>
      <div className="publish-library-row">
        <CoverPreview design={getCoverDesign(universe)} universe={universe} width={64} className="flat" />
        <div className="publish-library-text">
          <div className="publish-library-title">{shownName(universe.name)}</div>
          <div className="publish-library-author">{universe.metadata?.author ?? ""}</div>
          {series !== "" && <div className="publish-library-series">{series}</div>}
          <div className="publish-library-synopsis">{cutText(firstLine, 60)}…</div>
        </div>
      </div>
      <hr className="publish-divider" />
      <div className="publish-panel-label">{t.publish.validationTitle}</div>
      <ul className="publish-validation">
        {validateForEpub(universe, settings).map((check) => (
          <li key={check.key}>
            <span aria-hidden style={{ color: MARK_COLOURS[check.level] }}>
              {check.level === "ok" ? "✓" : "!"}
            </span>
            <span>{check.level === "ok" ? t.publish.validation[check.key] : t.publish.validationMissing[check.key]}</span>
          </li>
        ))}
      </ul>
    </div>
  );
}
