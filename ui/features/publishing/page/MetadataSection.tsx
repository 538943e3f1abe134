import { useState, type KeyboardEvent } from "react";
import { WrappingTextField } from "../../../frame/WrappingTextField";
import { watchDictionary } from "../../../i18n";
import type { Universe } from "../../universe/model";
import { universeStore } from "../../universe/store";
import type { ContributorRole, RightsLicense, UniverseMetadata } from "../../universe/bookRecords";
import type { Patch } from "../../universe/withPatch";
import { bookIdentifier, cutText, draftSynopsis, RIGHTS_LICENSES, SYNOPSIS_MAX_LENGTH, type PublishSettings } from "../model";
import { PublishChip, PublishField, PublishLinkButton } from "./publishControls";

const ROLES: readonly ContributorRole[] = ["author", "illustrator", "translator"];

const writeMetadata = (patch: Patch<UniverseMetadata>) => universeStore.getState().updateUniverseMetadata(patch);

// Enter adds the trimmed text of an entry and empties it; a blank entry adds nothing.
function onEnterAdd(add: (text: string) => void) {
  return (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key !== "Enter") return;
    const text = event.currentTarget.value.trim();
    if (text === "") return;
    add(text);
    event.currentTarget.value = "";
  };
}

/** The Metadata step's centre: the book's title, authorship, identifiers, synopsis and keywords. */
export function MetadataSection({ universe, settings }: { universe: Universe; settings: PublishSettings }) {
  const t = watchDictionary();
  const f = t.publish.fields;
  const metadata = universe.metadata ?? {};
  const description = universe.description ?? "";
  const [isbnMode, setIsbnMode] = useState(() => (metadata.isbn ?? "").trim() !== "");
  const [draft, setDraft] = useState<string | null>(null);
  const rename = (name: string, synopsis: string) => universeStore.getState().renameUniverse(name, synopsis);
  const contributors = metadata.contributors ?? [];
  const keywords = metadata.keywords ?? [];
  const identifier = bookIdentifier(universe);

  return (
    <div className="publish-metadata">
      <div className="publish-grid">
        <PublishField label={f.title}>
          {/* A long book title is seen whole: it wraps onto more lines. */}
          <WrappingTextField
            className="publish-input serif"
            value={universe.name}
            onChange={(name) => rename(name, description)}
          />
        </PublishField>
        <PublishField label={f.subtitle}>
          <input
            className="publish-input serif"
            placeholder={f.subtitlePlaceholder}
            value={metadata.subtitle ?? ""}
            onChange={(e) => writeMetadata({ subtitle: e.target.value })}
          />
        </PublishField>
        <PublishField label={f.author}>
          <input
            className="publish-input"
            value={metadata.author ?? ""}
            onChange={(e) => writeMetadata({ author: e.target.value })}
          />
          <div className="publish-chips">
            {contributors.map((contributor, index) => (
              <PublishChip
                key={index}
                label={`${contributor.name} · ${t.publish.contributorRole[contributor.role]}`}
                onRemove={() => writeMetadata({ contributors: contributors.filter((_, at) => at !== index) })}
              >
                <select
                  className="publish-chip-role"
                  aria-label={contributor.name}
                  value={contributor.role}
                  onChange={(e) =>
                    writeMetadata({
                      contributors: contributors.map((entry, at) =>
                        at === index ? { ...entry, role: e.target.value as ContributorRole } : entry,
                      ),
                    })
                  }
                >
                  {ROLES.map((role) => (
                    <option key={role} value={role}>
                      {t.publish.contributorRole[role]}
                    </option>
                  ))}
                </select>
              </PublishChip>
            ))}
            <input
              className="publish-input small"
              placeholder={f.addContributor}
              onKeyDown={onEnterAdd((name) => writeMetadata({ contributors: [...contributors, { name, role: "author" }] }))}
            />
          </div>
        </PublishField>
        <PublishField label={f.language}>
          <input
            className="publish-input"
            placeholder={t.settings.languagePlaceholder}
            value={metadata.language ?? ""}
            onChange={(e) => writeMetadata({ language: e.target.value })}
          />
        </PublishField>
        <PublishField label={f.publishedAt}>
          <input
            type="date"
            className="publish-input"
            value={metadata.publishedAt ?? ""}
            onChange={(e) => writeMetadata({ publishedAt: e.target.value })}
          />
        </PublishField>
        <div className="publish-series">
          <PublishField label={f.series}>
            <input
              className="publish-input"
              placeholder={f.seriesPlaceholder}
              value={metadata.series ?? ""}
              onChange={(e) => writeMetadata({ series: e.target.value })}
            />
          </PublishField>
          <PublishField label={f.seriesIndex}>
            <input
              type="number"
              min={1}
              className="publish-input"
              value={metadata.seriesIndex ?? ""}
              onChange={(e) => writeMetadata({ seriesIndex: e.target.value === "" ? undefined : Number(e.target.value) })}
            />
          </PublishField>
        </div>
        <PublishField
          label={f.identifier}
          action={
            <PublishLinkButton
              onClick={() => {
                if (isbnMode) writeMetadata({ isbn: "" });
                setIsbnMode(!isbnMode);
              }}
            >
              {isbnMode ? f.useUuid : f.useIsbn}
            </PublishLinkButton>
          }
        >
          {isbnMode ? (
            <input
              className="publish-input mono"
              placeholder={f.isbnPlaceholder}
              value={metadata.isbn ?? ""}
              onChange={(e) => writeMetadata({ isbn: e.target.value })}
            />
          ) : (
            <div className="publish-identifier mono">{identifier || f.generatedOnExport}</div>
          )}
        </PublishField>
      </div>

      <PublishField
        wide
        label={f.synopsis}
        action={
          <span className="publish-field-actions">
            <span className="publish-counter">{f.synopsisCount(description.length, SYNOPSIS_MAX_LENGTH)}</span>
            <PublishLinkButton onClick={() => setDraft(draftSynopsis(universe, settings))}>
              {f.generateSynopsis}
            </PublishLinkButton>
          </span>
        }
      >
        <textarea
          className="publish-textarea"
          maxLength={SYNOPSIS_MAX_LENGTH}
          placeholder={t.settings.synopsisPlaceholder}
          value={description}
          onChange={(e) => rename(universe.name, e.target.value)}
        />
      </PublishField>
      {draft !== null && (
        <div className="publish-draft">
          <textarea className="publish-textarea" value={draft} onChange={(e) => setDraft(e.target.value)} />
          <div className="publish-draft-actions">
            <button type="button" className="publish-button" onClick={() => setDraft(null)}>
              {t.common.cancel}
            </button>
            <button
              type="button"
              className="publish-button primary"
              onClick={() => {
                rename(universe.name, cutText(draft, SYNOPSIS_MAX_LENGTH));
                setDraft(null);
              }}
            >
              {t.common.confirm}
            </button>
          </div>
        </div>
      )}

      <PublishField wide label={f.keywords}>
        <div className="publish-chips">
          {keywords.map((keyword, index) => (
            <PublishChip
              key={index}
              label={keyword}
              onRemove={() => writeMetadata({ keywords: keywords.filter((_, at) => at !== index) })}
            />
          ))}
          <input
            className="publish-input small"
            placeholder={f.addKeyword}
            onKeyDown={onEnterAdd((keyword) => writeMetadata({ keywords: [...keywords, keyword] }))}
          />
        </div>
      </PublishField>

      <div className="publish-grid">
        <PublishField label={f.publisher}>
          <input
            className="publish-input"
            placeholder={f.publisherPlaceholder}
            value={metadata.publisher ?? ""}
            onChange={(e) => writeMetadata({ publisher: e.target.value })}
          />
        </PublishField>
        <PublishField label={f.rights}>
          <select
            className="publish-input"
            value={metadata.rights ?? "reserved"}
            onChange={(e) => writeMetadata({ rights: e.target.value as RightsLicense })}
          >
            {RIGHTS_LICENSES.map((license) => (
              <option key={license} value={license}>
                {t.publish.rightsName[license]}
              </option>
            ))}
          </select>
        </PublishField>
      </div>
    </div>
  );
}
