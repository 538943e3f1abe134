import { ImageIcon, Trash2 } from "lucide-react";
import { useState } from "react";
import { watchDictionary } from "../../../i18n";
import { universeStore } from "../../universe";
import { ColorSwatch } from "./ColorSwatch";
import type { CoverBackground, CoverDesign } from "./CoverDesign";
import { BACKGROUND_SWATCHES } from "./coverDesignerOptions";
import { DEFAULT_COVER_BACKGROUND } from "./defaultCoverDesign";
import { getCoverDesign } from "./readCoverDesign";
import { pickCoverImage } from "./pickCoverImage";

// Written onto the design as it is when the choice lands: a pick waits for its dialog, during which the
// design may change.
function setBackground(background: CoverBackground) {
  const { universe, setCover } = universeStore.getState();
  if (universe !== null) setCover({ ...getCoverDesign(universe), background });
}

/** The background: a colour swatch, or a picture picked through the native dialog. */
export function CoverBackgroundChoice({ design }: { design: CoverDesign }) {
  const t = watchDictionary();
  const [picking, setPicking] = useState(false);
  const { background } = design;

  const pick = async () => {
    setPicking(true);
    try {
      const dataUrl = await pickCoverImage();
      if (dataUrl !== null) setBackground({ kind: "image", dataUrl });
    } finally {
      setPicking(false);
    }
  };

  return (
    <div className="cover-background">
      <span className="cover-panel-label">{t.cover.background}</span>
      <div className="cover-background-row">
        {BACKGROUND_SWATCHES.map((color) => (
          <ColorSwatch
            key={color}
            color={color}
            marked={background.kind === "color" && background.color === color}
            onPick={() => setBackground({ kind: "color", color })}
          />
        ))}
      </div>
      <div className="cover-background-row">
        <button type="button" className="form-button-secondary cover-choose-image" disabled={picking} onClick={pick}>
          <ImageIcon size={14} aria-hidden />
          {t.cover.chooseImage}
        </button>
        {background.kind === "image" && (
          <button
            type="button"
            className="icon-button"
            aria-label={t.cover.removeImage}
            title={t.cover.removeImage}
            onClick={() => setBackground({ kind: "color", color: DEFAULT_COVER_BACKGROUND })}
          >
            <Trash2 size={14} aria-hidden />
          </button>
        )}
      </div>
    </div>
  );
}
