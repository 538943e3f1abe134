// A stand-in for a 2D context in tests: it records what is drawn with the state it is drawn in, and
// measures text at a fixed fraction of the font size per character, so wraps are predictable.

export interface DrawnText {
  text: string;
  x: number;
  y: number;
  font: string;
  fillStyle: unknown;
  globalAlpha: number;
  textAlign: string;
  textBaseline: string;
}

export interface RecordedGradient {
  kind: "linear" | "radial";
  args: number[];
  stops: [number, string][];
  addColorStop(offset: number, color: string): void;
}

/** The width of one character as a share of the font size. */
export const CHARACTER_WIDTH = 0.5;

const fontSize = (font: string) => Number(/(\d+(?:\.\d+)?)px/.exec(font)?.[1] ?? 10);

export function recordingContext() {
  const texts: DrawnText[] = [];
  const fills: { rect: number[]; fillStyle: unknown; globalAlpha: number }[] = [];
  const strokes: { from: number[]; to: number[]; strokeStyle: unknown; lineWidth: number }[] = [];
  const saved: { globalAlpha: number; fillStyle: unknown; font: string }[] = [];
  let path: number[][] = [];
  const gradient = (kind: RecordedGradient["kind"], args: number[]): RecordedGradient => {
    const stops: [number, string][] = [];
    return { kind, args, stops, addColorStop: (offset, color) => stops.push([offset, color]) };
  };
  const context = {
    font: "10px sans-serif",
    fillStyle: "#000" as unknown,
    strokeStyle: "#000" as unknown,
    lineWidth: 1,
    globalAlpha: 1,
    textAlign: "start",
    textBaseline: "alphabetic",
    measureText(text: string) {
      return { width: text.length * CHARACTER_WIDTH * fontSize(this.font) } as TextMetrics;
    },
    fillText(text: string, x: number, y: number) {
      const { font, fillStyle, globalAlpha, textAlign, textBaseline } = this;
      texts.push({ text, x, y, font, fillStyle, globalAlpha, textAlign, textBaseline });
    },
    fillRect(...rect: number[]) {
      fills.push({ rect, fillStyle: this.fillStyle, globalAlpha: this.globalAlpha });
    },
    createLinearGradient: (...args: number[]) => gradient("linear", args),
    createRadialGradient: (...args: number[]) => gradient("radial", args),
    beginPath: () => {
      path = [];
    },
    moveTo: (x: number, y: number) => path.push([x, y]),
    lineTo: (x: number, y: number) => path.push([x, y]),
    stroke() {
      strokes.push({ from: path[0], to: path[path.length - 1], strokeStyle: this.strokeStyle, lineWidth: this.lineWidth });
    },
    save() {
      saved.push({ globalAlpha: this.globalAlpha, fillStyle: this.fillStyle, font: this.font });
    },
    restore() {
      Object.assign(this, saved.pop());
    },
    // The preview's scaling; the recorded coordinates stay in card units.
    setTransform: () => undefined,
    clearRect: () => undefined,
    scale: () => undefined,
  };
  return { context: context as unknown as CanvasRenderingContext2D, texts, fills, strokes };
}
