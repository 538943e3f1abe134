import { RotateCcw, X } from "lucide-react";
import { useEffect, useLayoutEffect, useMemo, useRef, useState } from "react";
import { isHistoryToggle } from "../../frame/HistoryToggleButton";
import { holdBackgroundSteps } from "../../frame/backgroundSteps";
import { focusBack } from "../../frame/mainField";
import { nextTask } from "../../frame/nextTask";
import { taskEvery } from "../../frame/taskEvery";
import { currentDictionary, watchDictionary } from "../../i18n";
import { keyboardActivationAttributes } from "../../frame/keyboardActivationAttributes";
import { blockWordCounter } from "../rich-text/blockWordCounter";
import { docPlainText } from "../rich-text/docPlainText";
import { entityNameResolver } from "../rich-text/entityNameResolver";
import type { RichTextDocument } from "../rich-text/RichTextDocument";
import { universeStore } from "../universe/store";
import { readUniverse } from "../universe/read/readUniverse";
import type { ContentVersion, FetchHistory } from "./ContentVersion";
import { diffExcerpt } from "./diffExcerpt";
import { buildVersionTimeline, type VersionEntry } from "./versionTimeline";

export interface ContentVersionPanelProps {
  universeId: string;
  /** The chapter or entity whose text is shown. */
  targetId: string;
  title: string;
  /** The present text. */
  content: RichTextDocument;
  fetchHistory: FetchHistory;
  /** Replaces the present text with the chosen version's. */
  onRestore(content: RichTextDocument): void;
  onClose(): void;
}

const STEP_MS = 30;

const currentNameResolver = () => entityNameResolver(readUniverse(universeStore.getState().universe) ?? { entities: [] });

/**
 * The column beside a chapter or an entity that lists the earlier versions of its text, compares one with the
 * present text word by word and restores it. The list is read once per target: what changes while it is open
 * shows the next time it opens.
 */
export default function ContentVersionPanel(props: ContentVersionPanelProps) {
  const { universeId, targetId, title, fetchHistory, onRestore, onClose } = props;
  const t = watchDictionary();
  const [timeline, setTimeline] = useState<VersionEntry[] | null>(null);
  const [selectedKey, setSelectedKey] = useState<string | null>(null);
  // Read while the panel is first drawn: the history button that opened it, in the common case.
  const [opener] = useState(() => document.activeElement);
  // Opened from its button, the panel takes the keyboard along: itself at once, its first row once the list
  // is read. Beside a view a page asked for, the view's own field keeps it.
  const panel = useRef<HTMLElement>(null);
  const takesKeyboard = isHistoryToggle(opener);
  useEffect(() => {
    if (takesKeyboard) panel.current?.focus({ preventScroll: true });
  }, [takesKeyboard]);
  const latest = useRef(props);
  useLayoutEffect(() => {
    latest.current = props;
  });

  useEffect(() => {
    let current = true;
    // A long chapter beside the panel is laid out no further until its history shows: a step of that layout
    // between the history's own steps would make the writer wait for both.
    const releaseSteps = holdBackgroundSteps();
    const content = latest.current.content;
    const build = async (versions: ContentVersion[]) => {
      // Counted in steps, so that the page stays responsive while twenty versions of a long chapter are counted.
      const countDocument = blockWordCounter(currentNameResolver());
      const counts = new Map<RichTextDocument, number>();
      const stepDue = taskEvery(STEP_MS);
      for (const text of [content, ...versions.map((version) => version.content)]) {
        await stepDue();
        if (!current) return;
        counts.set(text, countDocument(text));
      }
      const wordsOf = (text: RichTextDocument) => counts.get(text)!;
      setTimeline(buildVersionTimeline(content, versions, new Date(), currentDictionary(), wordsOf));
      releaseSteps();
    };
    setTimeline(null);
    setSelectedKey(null);
    // Read once the panel is drawn: beside a long chapter that drawing is the chapter's layout at its new width.
    const frame = requestAnimationFrame(async () => {
      await nextTask();
      if (current) await fetchHistory(universeId, targetId).then(build, () => build([]));
    });
    return () => {
      current = false;
      releaseSteps();
      cancelAnimationFrame(frame);
    };
  }, [universeId, targetId, fetchHistory]);

  useEffect(() => {
    if (!takesKeyboard || timeline === null || document.activeElement !== panel.current) return;
    panel.current?.querySelector<HTMLElement>(".version-entry")?.focus({ preventScroll: true });
  }, [takesKeyboard, timeline]);

  const selected = timeline?.find((entry) => !entry.isCurrent && entry.key === selectedKey);
  const diff = useMemo(() => {
    if (selected === undefined || timeline === null) return null;
    const resolveName = currentNameResolver();
    return diffExcerpt(docPlainText(selected.content, resolveName), docPlainText(timeline[0].content, resolveName));
  }, [selected, timeline]);

  return (
    <aside ref={panel} className="version-panel" tabIndex={-1}>
      <div className="version-panel-header">
        <span className="version-panel-title">{t.version.panelTitle(title === "" ? t.common.untitled : title)}</span>
        <button
          type="button"
          className="version-panel-close"
          title={t.version.closeHistory}
          aria-label={t.version.closeHistory}
          onClick={() => {
            onClose();
            focusBack(opener);
          }}
        >
          <X size={14} />
        </button>
      </div>
      {timeline === null ? (
        <p className="placeholder-note">{t.version.loading}</p>
      ) : (
        <div className="version-timeline">
          {timeline.map((entry, index) => {
            const isSelected = entry.key === selectedKey && !entry.isCurrent;
            const choose = () => setSelectedKey(entry.isCurrent ? null : entry.key);
            const dotClass = ["version-entry-dot", entry.isCurrent && "current", isSelected && "selected"];
            return (
              <div
                key={entry.key}
                className={isSelected ? "version-entry selected" : "version-entry"}
                onClick={choose}
                {...keyboardActivationAttributes(choose)}
              >
                <div className="version-entry-marker">
                  <span className={dotClass.filter(Boolean).join(" ")} />
                  {index < timeline.length - 1 && <span className="version-entry-line" />}
                </div>
                <div className="version-entry-body">
                  <div className="version-entry-label">{entry.label}</div>
                  <div className="version-entry-meta">{entry.deltaLabel}</div>
                </div>
              </div>
            );
          })}
        </div>
      )}
      {selected !== undefined && diff !== null && (
        <>
          <div className="version-diff-box">
            {diff.map((piece, index) => (
              <span
                key={index}
                className={piece.added ? "version-diff-added" : piece.removed ? "version-diff-removed" : undefined}
              >
                {piece.text}
              </span>
            ))}
          </div>
          {/* Held at the panel's foot while a long diff scrolls under it. */}
          <div className="version-restore-bar">
            <button
              type="button"
              className="version-restore-button"
              onClick={() => {
                onRestore(selected.content);
                onClose();
              }}
            >
              <RotateCcw size={13} /> {t.version.restore}
            </button>
          </div>
        </>
      )}
    </aside>
  );
}
