import { Download } from "lucide-react";
import { useEffect, useRef, useState, type ReactNode } from "react";
import { errorText } from "../../frame/showErrorBox";
import { Modal } from "../../frame/Modal";
import { watchDictionary, type UiDictionary } from "../../i18n";
import type { CountUse } from "../../preferences/UsageCounters";
import { universeStore, useUniverseStore } from "../universe/store";
import { readUniverse } from "../universe/read/readUniverse";
import { drawShareCardPreview } from "./drawShareCardPreview";
import { saveShareCardPng } from "./saveShareCardPng";
import type { ShareCardContent } from "./ShareCardContent";
import { SHARE_FORMATS, type ShareFormatId } from "./shareFormats";
import { SHARE_THEMES, type ShareThemeId } from "./shareThemes";
import "./ShareCardDialog.css";

const PREVIEW_WIDTH = 270;
const ignore = () => undefined;

export interface ShareCardDialogProps {
  content: ShareCardContent;
  onClose(): void;
  /** Counts a saved card in the usage report. */
  countUse: CountUse;
}

const formatLabel = (t: UiDictionary, id: ShareFormatId) => t.share[id];
const themeLabel = (t: UiDictionary, id: ShareThemeId) =>
  ({
    pergaminho: t.share.themePergaminho,
    noite: t.share.themeNoite,
    tinta: t.share.themeTinta,
    categoria: t.share.themeCategoria,
  })[id];

/**
 * Picks a format and a theme for a card while a preview follows, and saves the card as a PNG file; a saved
 * card is counted in the universe's ledger and the usage counters, and closes the dialog.
 */
export function ShareCardDialog({ content, onClose, countUse }: ShareCardDialogProps) {
  const t = watchDictionary();
  const universeName = useUniverseStore((state) => readUniverse(state.universe)?.name);
  const recordShare = useUniverseStore((state) => state.recordShare);
  // A share counts in the document the card was made from, not in one opened while the save dialog was up.
  const [openedIn] = useState(() => universeStore.getState().documentGeneration);
  const [themeId, setThemeId] = useState<ShareThemeId>(SHARE_THEMES[0].id);
  const [formatId, setFormatId] = useState<ShareFormatId>(SHARE_FORMATS[0].id);
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const canvas = useRef<HTMLCanvasElement>(null);
  const theme = SHARE_THEMES.find((candidate) => candidate.id === themeId) ?? SHARE_THEMES[0];

  useEffect(() => {
    const preview = canvas.current;
    if (preview === null) return;
    preview.width = PREVIEW_WIDTH;
    drawShareCardPreview(preview, content, theme, formatId).catch(ignore);
  }, [content, theme, formatId]);

  const save = async () => {
    setSaving(true);
    setError(null);
    try {
      const saved = await saveShareCardPng(content, theme, formatId, `${universeName ?? "fabulanos"}-card`);
      if (saved && universeStore.getState().documentGeneration === openedIn) {
        recordShare({
          text: content.body,
          kind: content.kind,
          ...(content.sourceId !== undefined && { sourceId: content.sourceId }),
          ...sourceTitleOf(content),
        });
        countUse("cardsShared");
        onClose();
      }
    } catch (failure) {
      setError(errorText(failure));
    } finally {
      setSaving(false);
    }
  };

  return (
    <Modal title={t.share.title} onClose={onClose}>
      <div className="share-card-layout">
        <div className="share-card-preview">
          <canvas ref={canvas} className="share-card-canvas" width={PREVIEW_WIDTH} />
        </div>
        <div className="share-card-controls">
          <div className="form-section-label">{t.share.format}</div>
          <PillRow<ShareFormatId>
            options={SHARE_FORMATS.map((format) => ({ id: format.id, label: formatLabel(t, format.id) }))}
            selected={formatId}
            onSelect={setFormatId}
          />
          <div className="form-section-label">{t.share.theme}</div>
          <PillRow<ShareThemeId>
            options={SHARE_THEMES.map((option) => ({
              id: option.id,
              label: (
                <>
                  <span
                    className="share-theme-dot"
                    style={{ background: option.background, borderColor: option.ornament }}
                    aria-hidden
                  />
                  {themeLabel(t, option.id)}
                </>
              ),
            }))}
            selected={themeId}
            onSelect={setThemeId}
          />
          {error !== null && <p className="placeholder-note">{error}</p>}
          <div className="form-actions">
            <button type="button" className="form-button-secondary" onClick={onClose}>
              {t.common.cancel}
            </button>
            <button type="button" className="form-button-primary" disabled={saving} onClick={() => void save()}>
              <Download size={14} aria-hidden /> {saving ? t.share.saving : t.share.saveImage}
            </button>
          </div>
        </div>
      </div>
    </Modal>
  );
}

interface PillRowProps<Id extends string> {
  options: { id: Id; label: ReactNode }[];
  selected: Id;
  onSelect(id: Id): void;
}

/** One pill per option, the selected one marked active. */
function PillRow<Id extends string>({ options, selected, onSelect }: PillRowProps<Id>) {
  return (
    <div className="share-option-row">
      {options.map((option) => (
        <button
          key={option.id}
          type="button"
          className={option.id === selected ? "filter-pill active" : "filter-pill"}
          onClick={() => onSelect(option.id)}
        >
          {option.label}
        </button>
      ))}
    </div>
  );
}

// The ledger keeps an entity card's category and any other card's attribution line.
function sourceTitleOf(content: ShareCardContent): { sourceTitle?: string } {
  const sourceTitle = content.kind === "entity" ? content.eyebrow : content.attribution;
  return sourceTitle === undefined ? {} : { sourceTitle };
}
