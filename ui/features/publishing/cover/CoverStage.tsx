import { useEffect, useRef, useState, type PointerEvent } from "react";
import { watchDictionary } from "../../../i18n";
import { universeStore, type Universe, readUniverse } from "../../universe";
import { PublishUiStore } from "../page/PublishUiStore";
import { SegmentedControl } from "../page/SegmentedControl";
import type { CoverLayerId } from "./CoverDesign";
import { COVER_STAGE_WIDTH, COVER_THUMBNAIL_WIDTH } from "./coverDesignerOptions";
import { CoverPreview } from "./CoverPreview";
import { COVER_RATIOS, coverRatio } from "./coverRatio";
import { defaultCoverDesign } from "./defaultCoverDesign";
import { getCoverDesign } from "./readCoverDesign";
import { clampCoverPosition } from "./layerPixelPosition";
import { titleContrast } from "./titleContrast";
import { useContentWidth } from "./useContentWidth";
import { useCoverDesign } from "./useCoverDesign";
import { withCoverLayer } from "./withCoverLayer";

/**
 * Moves a layer's anchor under the pointer until it is released, within the stage box measured at the
 * press. Each move starts from the universe as it is then, so it builds on the previous move's write.
 * Returns the function that ends the drag early.
 */
function dragLayer(id: CoverLayerId, stage: DOMRect, showGuides: (shown: boolean) => void): () => void {
  const move = (event: globalThis.PointerEvent) => {
    showGuides(event.altKey);
    const universe = readUniverse(universeStore.getState().universe);
    if (universe === null) return;
    const position = clampCoverPosition((event.clientX - stage.left) / stage.width, (event.clientY - stage.top) / stage.height);
    universeStore.getState().setCover(withCoverLayer(getCoverDesign(universe), id, position));
  };
  const end = () => {
    showGuides(false);
    window.removeEventListener("pointermove", move);
    window.removeEventListener("pointerup", end);
    window.removeEventListener("pointercancel", end);
  };
  window.addEventListener("pointermove", move);
  window.addEventListener("pointerup", end);
  window.addEventListener("pointercancel", end);
  return end;
}

function ContrastNote({ universe }: { universe: Universe }) {
  const t = watchDictionary();
  const state = titleContrast(getCoverDesign(universe));
  const text = { pass: t.publish.contrastPass, fail: t.publish.contrastFail, unknown: t.publish.contrastUnknown }[state];
  return (
    <p className="cover-contrast">
      {t.publish.contrastLabel} <strong className={`publish-contrast-${state}`}>{text}</strong>
    </p>
  );
}

/** The Cover step's centre: the proportion, the stage where texts are dragged, a thumbnail and the contrast. */
export function CoverStage({ universe }: { universe: Universe }) {
  const t = watchDictionary();
  const [design, setCover] = useCoverDesign(universe);
  const selectedLayer = PublishUiStore((state) => state.selectedLayer);
  const setSelectedLayer = PublishUiStore((state) => state.setSelectedLayer);
  const [guides, setGuides] = useState(false);
  const stageRef = useRef<HTMLDivElement>(null);
  const backdropRef = useRef<HTMLDivElement>(null);
  // In a window too narrow for it the stage shrinks to the backdrop; a drag works in shares of its box.
  const stageWidth = Math.min(COVER_STAGE_WIDTH, useContentWidth(backdropRef) ?? COVER_STAGE_WIDTH);
  const endDrag = useRef<(() => void) | null>(null);
  useEffect(() => () => endDrag.current?.(), []);

  const startDrag = (event: PointerEvent<HTMLDivElement>, id: CoverLayerId) => {
    event.preventDefault();
    setSelectedLayer(id);
    const stage = stageRef.current?.getBoundingClientRect();
    if (stage === undefined) return;
    setGuides(event.altKey);
    endDrag.current?.();
    endDrag.current = dragLayer(id, stage, setGuides);
  };

  return (
    <div className="cover-stage">
      <div className="cover-toolbar">
        <SegmentedControl
          label={t.cover.ratio}
          options={COVER_RATIOS.map(({ ratio, key }) => ({
            value: ratio,
            label: t.cover.ratioName[key],
            hint: t.cover.ratioHint[key],
          }))}
          value={coverRatio(design)}
          onChange={(ratio) => setCover({ ...design, ratio })}
        />
        <span className="cover-toolbar-spacer" />
        <span className="cover-toolbar-hint">{t.publish.dragHint}</span>
        <button type="button" className="form-button-secondary cover-auto" onClick={() => setCover(defaultCoverDesign())}>
          {t.publish.autoCover}
        </button>
      </div>
      <div className="cover-stage-backdrop" ref={backdropRef}>
        <CoverPreview
          ref={stageRef}
          design={design}
          universe={universe}
          width={stageWidth}
          selectedId={selectedLayer}
          onTextPointerDown={startDrag}
          guides={guides}
        />
        <aside className="cover-stage-side">
          <span className="cover-side-label">{t.publish.storeThumbnail}</span>
          <CoverPreview design={design} universe={universe} width={COVER_THUMBNAIL_WIDTH} className="flat" />
          <p className="cover-side-hint">{t.publish.storeThumbnailHint}</p>
          <hr className="cover-divider" />
          <ContrastNote universe={universe} />
        </aside>
      </div>
    </div>
  );
}
