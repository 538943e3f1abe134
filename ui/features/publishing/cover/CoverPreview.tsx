import type { CSSProperties, PointerEvent, Ref } from "react";
import type { Universe } from "../../universe";
import type { CoverDesign, CoverLayerId, CoverTextLayer } from "./CoverDesign";
import { coverLayerFont } from "./coverFonts";
import { COVER_WIDTH, coverRatio } from "./coverRatio";
import { coverTextValue, visibleCoverLayers } from "./coverTextValue";
import { layoutCoverLayer } from "./layoutCoverLayer";
import { measureCoverText } from "./measureCoverText";
import { useCoverFonts } from "./useCoverFonts";

export interface CoverPreviewProps {
  design: CoverDesign;
  universe: Universe;
  /** Width in pixels; the height follows the design's proportion. */
  width: number;
  selectedId?: string;
  /** Given, the texts can be grabbed: a press on one calls it with the layer's id. */
  onTextPointerDown?(event: PointerEvent<HTMLDivElement>, id: CoverLayerId): void;
  ref?: Ref<HTMLDivElement>;
  /** Shows the centre lines. */
  guides?: boolean;
  className?: string;
}

const TRANSLATE_BY_ALIGN = { left: "none", center: "translateX(-50%)", right: "translateX(-100%)" } as const;

const px = (value: number) => `${value}px`;

/**
 * One layer, laid out like the rendered cover at full size and scaled down: the renderer's lines, wrap
 * points, block and frame, so what the preview shows is what the book gets.
 */
function PreviewText({
  layer,
  text,
  coverHeightAtFullSize,
  scale,
  selected,
  onPointerDown,
}: {
  layer: CoverTextLayer;
  text: string;
  coverHeightAtFullSize: number;
  scale: number;
  selected: boolean;
  onPointerDown?: CoverPreviewProps["onTextPointerDown"];
}) {
  const fontSize = layer.size * COVER_WIDTH;
  const layout = layoutCoverLayer(
    layer,
    text,
    COVER_WIDTH,
    coverHeightAtFullSize,
    measureCoverText(coverLayerFont(layer, fontSize), fontSize),
  );
  const { box } = layout;
  const classes = ["cover-text", selected && "selected", onPointerDown && "draggable"].filter(Boolean).join(" ");
  const style: CSSProperties = {
    left: px(box.left * scale),
    top: px(box.top * scale),
    width: px(box.width * scale),
    height: px(box.height * scale),
    color: layer.color,
    font: coverLayerFont(layer, fontSize * scale),
  };
  return (
    <div
      className={classes}
      style={style}
      data-layer={layer.id}
      onPointerDown={onPointerDown && ((event) => onPointerDown(event, layer.id))}
    >
      {layout.lines.map((line, index) => (
        <div
          key={index}
          className="cover-text-line"
          style={{
            left: px((line.x - box.left) * scale),
            top: px((line.y - layout.lineHeight / 2 - box.top) * scale),
            lineHeight: px(layout.lineHeight * scale),
            transform: TRANSLATE_BY_ALIGN[layout.align],
          }}
        >
          {line.text}
        </div>
      ))}
      {layout.frames.map((frame, index) => (
        // Positioned so that the border is centred on the rectangle the renderer strokes.
        <div
          key={index}
          className="cover-text-frame"
          style={{
            left: px((frame.left - frame.lineWidth / 2 - box.left) * scale),
            top: px((frame.top - frame.lineWidth / 2 - box.top) * scale),
            width: px((frame.width + frame.lineWidth) * scale),
            height: px((frame.height + frame.lineWidth) * scale),
            borderWidth: px(frame.lineWidth * scale),
          }}
        />
      ))}
    </div>
  );
}

/** The design drawn with page elements at any width, following the cover renderer's geometry. */
export function CoverPreview({
  design,
  universe,
  width,
  selectedId,
  onTextPointerDown,
  ref,
  guides = false,
  className,
}: CoverPreviewProps) {
  useCoverFonts(design.texts);
  const ratio = coverRatio(design);
  const { background } = design;
  const style: CSSProperties = {
    width: px(width),
    height: px(width * ratio),
    ...(background.kind === "color"
      ? { backgroundColor: background.color }
      : { backgroundImage: `url("${background.dataUrl}")`, backgroundSize: "cover", backgroundPosition: "center" }),
  };
  return (
    <div ref={ref} className={["cover-preview", className].filter(Boolean).join(" ")} style={style}>
      {visibleCoverLayers(design, universe).map((layer) => (
        <PreviewText
          key={layer.id}
          layer={layer}
          text={coverTextValue(layer, universe)}
          coverHeightAtFullSize={COVER_WIDTH * ratio}
          scale={width / COVER_WIDTH}
          selected={layer.id === selectedId}
          onPointerDown={onTextPointerDown}
        />
      ))}
      {guides && (
        <>
          <div className="cover-guide cover-guide-vertical" />
          <div className="cover-guide cover-guide-horizontal" />
        </>
      )}
    </div>
  );
}
