import type { CoverFrame } from "./CoverDesign";

/** One stroked rectangle of a frame, in units of the layer's font size. */
export interface FrameLine {
  /** How far the rectangle lies outside the text block. */
  offset: number;
  lineWidth: number;
}

/** The lines of each frame kind, shared by the renderer and the preview. */
export const FRAME_STYLES: Readonly<Record<CoverFrame, readonly FrameLine[]>> = {
  none: [],
  thin: [{ offset: 0.4, lineWidth: 0.04 }],
  double: [
    { offset: 0.4, lineWidth: 0.04 },
    { offset: 0.58, lineWidth: 0.025 },
  ],
};

/** A rectangle in pixels. */
export interface PixelBox {
  left: number;
  top: number;
  width: number;
  height: number;
}

/** A frame rectangle to stroke, centred on its path, in pixels. */
export interface FrameRect extends PixelBox {
  lineWidth: number;
}

// Below a pixel a frame line would vanish on the rendered cover.
const MIN_LINE_WIDTH = 1;

/** The rectangles of a frame around a text block set in `fontSize` pixels. */
export function coverFrameRects(box: PixelBox, frame: CoverFrame, fontSize: number): FrameRect[] {
  return FRAME_STYLES[frame].map(({ offset, lineWidth }) => {
    const grow = offset * fontSize;
    return {
      left: box.left - grow,
      top: box.top - grow,
      width: box.width + 2 * grow,
      height: box.height + 2 * grow,
      lineWidth: Math.max(MIN_LINE_WIDTH, lineWidth * fontSize),
    };
  });
}
