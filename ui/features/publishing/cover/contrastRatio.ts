// WCAG 2 contrast of two CSS colours, for the two colour forms the cover designer itself offers: oklch()
// and hexadecimal. Any other notation is not recognised.

type LinearRgb = [number, number, number];

const NUMBER = String.raw`([0-9.]+)`;
const OKLCH = new RegExp(String.raw`^oklch\(\s*${NUMBER}(%?)\s+${NUMBER}\s+${NUMBER}(?:deg)?\s*\)$`, "i");
const HEX = /^#?([0-9a-f]{3}|[0-9a-f]{6})$/i;

// OKLab to linear sRGB, as published with OKLab: cone responses cubed, then the fixed matrix.
function oklabToLinearSrgb(lightness: number, a: number, b: number): LinearRgb {
  const l = (lightness + 0.3963377774 * a + 0.2158037573 * b) ** 3;
  const m = (lightness - 0.1055613458 * a - 0.0638541728 * b) ** 3;
  const s = (lightness - 0.0894841775 * a - 1.291485548 * b) ** 3;
  return [
    4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
    -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
    -0.0041960863 * l - 0.7034186147 * m + 1.707614701 * s,
  ];
}

function parseOklch(text: string): LinearRgb | null {
  const match = OKLCH.exec(text);
  if (match === null) return null;
  const [lightness, chroma, hue] = [match[1], match[3], match[4]].map(Number);
  if ([lightness, chroma, hue].some(Number.isNaN)) return null;
  const radians = (hue * Math.PI) / 180;
  const l = match[2] === "%" ? lightness / 100 : lightness;
  return oklabToLinearSrgb(l, chroma * Math.cos(radians), chroma * Math.sin(radians));
}

const linearise = (channel: number) => (channel <= 0.04045 ? channel / 12.92 : ((channel + 0.055) / 1.055) ** 2.4);

function parseHex(text: string): LinearRgb | null {
  const match = HEX.exec(text);
  if (match === null) return null;
  const digits = match[1].length === 3 ? [...match[1]].map((digit) => digit + digit).join("") : match[1];
  return [0, 2, 4].map((start) => linearise(parseInt(digits.slice(start, start + 2), 16) / 255)) as LinearRgb;
}

const clampChannel = (channel: number) => Math.min(1, Math.max(0, channel));

/** The WCAG relative luminance (0 to 1) of an oklch() or hexadecimal colour; null for any other text. */
export function relativeLuminance(color: string): number | null {
  const text = color.trim();
  const rgb = parseOklch(text) ?? parseHex(text);
  if (rgb === null) return null;
  const [r, g, b] = rgb.map(clampChannel);
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

/** The WCAG contrast ratio (1 to 21) of two colours; null when either is not recognised. */
export function contrastRatio(first: string, second: string): number | null {
  const [one, other] = [relativeLuminance(first), relativeLuminance(second)];
  if (one === null || other === null) return null;
  return (Math.max(one, other) + 0.05) / (Math.min(one, other) + 0.05);
}
