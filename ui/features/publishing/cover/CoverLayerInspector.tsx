import type { ReactNode } from "react";
import { watchDictionary } from "../../../i18n";
import type { Universe } from "../../universe";
import { BODY_FONTS } from "../model/bodyFonts";
import { SegmentedControl } from "../page/SegmentedControl";
import type { CoverFrame, CoverTextAlign, CoverTextLayer } from "./CoverDesign";
import { TEXT_SWATCHES } from "./coverDesignerOptions";
import { COVER_WIDTH } from "./coverRatio";
import { coverTextValue, isLinkableLayer } from "./coverTextValue";
import { ColorSwatch } from "./ColorSwatch";

const SIZE_RANGE = { min: 0.02, max: 0.16, step: 0.005 };
const FRAMES: readonly CoverFrame[] = ["thin", "double", "none"];
const ALIGNS: readonly CoverTextAlign[] = ["left", "center", "right"];

function InspectorRow({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div className="cover-inspector-row">
      <span className="cover-inspector-label">{label}</span>
      <div className="cover-inspector-control">{children}</div>
    </div>
  );
}

export interface CoverLayerInspectorProps {
  layer: CoverTextLayer;
  universe: Universe;
  /** Writes the changed keys of the layer. */
  onChange(patch: Partial<CoverTextLayer>): void;
}

/** The settings of one layer: where its text comes from, its font, size, colour, frame and alignment. */
export function CoverLayerInspector({ layer, universe, onChange }: CoverLayerInspectorProps) {
  const t = watchDictionary();
  const roleName = t.cover.textName[layer.id];
  const linkable = isLinkableLayer(layer.id);
  const linked = linkable && layer.unlinked !== true;

  return (
    <div className="cover-inspector">
      {linked ? (
        <div className="cover-link-note">
          <p>{t.publish.comesFrom(roleName)}</p>
          {/* The free text starts as the value the layer showed. */}
          <button
            type="button"
            className="form-button-secondary"
            onClick={() => onChange({ unlinked: true, text: coverTextValue(layer, universe) })}
          >
            {t.publish.unlink}
          </button>
        </div>
      ) : (
        <div className="cover-link-note">
          <input
            type="text"
            className="cover-input"
            placeholder={t.cover.customPlaceholder}
            value={layer.text ?? ""}
            onChange={(event) => onChange({ text: event.target.value })}
          />
          {linkable && (
            <button type="button" className="form-button-secondary" onClick={() => onChange({ unlinked: false })}>
              {t.publish.relink}
            </button>
          )}
        </div>
      )}
      <p className="cover-side-hint">{t.publish.unlinkHint}</p>

      <InspectorRow label={t.publish.typographyFont}>
        <select
          className="cover-input"
          aria-label={t.publish.typographyFont}
          value={layer.font ?? "Lora"}
          onChange={(event) => onChange({ font: event.target.value })}
        >
          {BODY_FONTS.map((font) => (
            <option key={font} value={font}>
              {font}
            </option>
          ))}
        </select>
      </InspectorRow>
      <InspectorRow label={t.cover.size}>
        <input
          type="range"
          aria-label={t.cover.size}
          {...SIZE_RANGE}
          value={layer.size}
          onChange={(event) => onChange({ size: Number(event.target.value) })}
        />
        <span className="cover-size-value">{Math.round(layer.size * COVER_WIDTH)}px</span>
      </InspectorRow>
      <InspectorRow label={t.cover.color}>
        {TEXT_SWATCHES.map((color) => (
          <ColorSwatch key={color} color={color} marked={layer.color === color} onPick={() => onChange({ color })} />
        ))}
        <input
          type="color"
          aria-label={t.cover.color}
          value={layer.color.startsWith("#") ? layer.color : "#ffffff"}
          onChange={(event) => onChange({ color: event.target.value })}
        />
      </InspectorRow>
      <InspectorRow label={t.publish.frameLabel}>
        <SegmentedControl
          label={t.publish.frameLabel}
          options={FRAMES.map((frame) => ({ value: frame, label: t.publish.frameName[frame] }))}
          value={layer.frame ?? "none"}
          onChange={(frame) => onChange({ frame })}
        />
      </InspectorRow>
      <InspectorRow label={t.cover.align}>
        <SegmentedControl
          label={t.cover.align}
          options={ALIGNS.map((align) => ({ value: align, label: t.cover.alignName[align] }))}
          value={layer.align}
          onChange={(align) => onChange({ align })}
        />
      </InspectorRow>
    </div>
  );
}
