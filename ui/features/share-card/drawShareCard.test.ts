import { describe, expect, it } from "vitest";
import { SITE_HOST } from "../../i18n/siteHost";
import { drawShareCard } from "./drawShareCard";
import { fitText } from "./fitText";
import { recordingContext, type RecordedGradient } from "./recordingContext";
import type { ShareCardContent } from "./ShareCardContent";
import { SHARE_FORMATS } from "./shareFormats";
import { SHARE_THEMES, type ShareTheme } from "./shareThemes";
import { wrapCardLines } from "./wrapCardLines";

const [pergaminho, noite, tinta, categoria] = SHARE_THEMES;
const SERIF = `"Lora", Georgia, serif`;
const SANS = `"Public Sans", "Segoe UI", system-ui, sans-serif`;
const quote: ShareCardContent = { kind: "quote", body: "Era uma vez", attribution: "Atlas" };
const entity: ShareCardContent = {
  kind: "entity",
  eyebrow: "Personagem",
  body: "Maria",
  attribution: "Atlas",
  categoryColor: "#3366aa",
  sourceId: "e1",
};

function draw(content: ShareCardContent, theme: ShareTheme = pergaminho, format: (typeof SHARE_FORMATS)[number]["id"] = "post") {
  const recorded = recordingContext();
  drawShareCard(recorded.context, content, theme, format);
  const text = (wanted: string) => recorded.texts.find((drawn) => drawn.text === wanted)!;
  return { ...recorded, text };
}

describe("drawShareCard", () => {
  it("lays a quote out on a post card: quote mark, body, divider, attribution and footer", () => {
    const { texts, strokes, text } = draw(quote);
    // Body at 82 px on one line (line height 109.88); attribution at 38.88 px on one line.
    // Body top: 106.92 + (822.744 - (109.88 + 59.4 + 52.0992)) / 2.
    expect(text("“")).toMatchObject({ font: `700 216px ${SERIF}`, globalAlpha: 0.22, fillStyle: "#8a5a3a" });
    expect(text("“").y).toBeCloseTo(369.1444, 3);
    expect(text("Era uma vez")).toMatchObject({ x: 540, font: `600 82px ${SERIF}`, fillStyle: "#2b2620", globalAlpha: 1 });
    expect(text("Era uma vez").y).toBeCloseTo(517.4824, 3);
    expect(strokes).toHaveLength(1);
    expect(strokes[0]).toMatchObject({ strokeStyle: "#8a5a3a", lineWidth: 4.32 });
    expect(strokes[0].from[0]).toBe(486);
    expect(strokes[0].to[0]).toBe(594);
    expect(strokes[0].from[1]).toBeCloseTo(572.4224, 3);
    expect(text("Atlas")).toMatchObject({ font: `400 38.88px ${SERIF}`, fillStyle: "rgba(40, 30, 20, 0.62)" });
    expect(text("Atlas").y).toBeCloseTo(683.9216, 3);
    expect(text(`Fabulanos  ·  ${SITE_HOST}`)).toMatchObject({ font: `600 34.56px ${SANS}`, x: 540 });
    expect(texts.every((drawn) => drawn.textAlign === "center" && drawn.textBaseline === "alphabetic")).toBe(true);
  });

  it.each([
    ["story", 1834.464, 1920],
    ["portrait", 1264.464, 1350],
    ["post", 994.464, 1080],
  ] as const)("puts the footer of a %s card on its baseline and fills the whole card", (format, baseline, height) => {
    const { text, fills } = draw(quote, pergaminho, format);
    expect(text(`Fabulanos  ·  ${SITE_HOST}`).y).toBeCloseTo(baseline, 6);
    const [background, glow] = fills;
    expect(background.rect).toEqual([0, 0, 1080, height]);
    expect((background.fillStyle as RecordedGradient).args).toEqual([0, 0, 1080, height]);
    expect(glow).toMatchObject({ rect: [0, 0, 1080, height], globalAlpha: 0.16 });
  });

  it("centres the glow of a post card at (918, 129.6) with a radius of 972", () => {
    const glow = draw(quote).fills[1].fillStyle as RecordedGradient;
    expect(glow.kind).toBe("radial");
    expect(glow.args.map((value) => Math.round(value * 1000) / 1000)).toEqual([918, 129.6, 0, 918, 129.6, 972]);
    expect(glow.stops).toEqual([
      [0, "#8a5a3a"],
      [1, "rgba(0,0,0,0)"],
    ]);
  });

  it.each([
    [pergaminho, "#2b2620", "rgba(40, 30, 20, 0.62)", "#8a5a3a", ["#efe9de", "#e2d6b8"]],
    [noite, "#f4ecdb", "rgba(244, 236, 219, 0.62)", "#c98a54", ["#221b15", "#3d3222"]],
    [tinta, "#eef1f8", "rgba(238, 241, 248, 0.6)", "#8fa8d8", ["#151a2b", "#242c47"]],
    [categoria, "#2b2620", "rgba(40, 30, 20, 0.62)", "#3366aa", ["#f7f3ea", "#efe9de"]],
  ])("paints an entity card in the colours of $id", (theme, ink, inkSoft, ornament, background) => {
    const { text, strokes, fills } = draw(entity, theme);
    expect(text("Maria").fillStyle).toBe(ink);
    expect(text("Maria").font).toBe(`700 108px ${SERIF}`);
    expect(text("Atlas").fillStyle).toBe(inkSoft);
    expect(text(`Fabulanos  ·  ${SITE_HOST}`).fillStyle).toBe(inkSoft);
    expect(text("P E R S O N A G E M")).toMatchObject({ fillStyle: ornament, font: `700 28.08px ${SANS}` });
    expect(strokes[0].strokeStyle).toBe(ornament);
    expect((fills[0].fillStyle as RecordedGradient).stops.map(([, colour]) => colour)).toEqual(background);
  });

  it("sets the eyebrow above the body and draws no quote mark on an entity card", () => {
    const { texts, text } = draw(entity);
    // Body line height 144.72: 106.92 + (822.744 - (54 + 144.72 + 59.4 + 52.0992)) / 2 + 54 = 417.1824.
    expect(text("Maria").y).toBeCloseTo(417.1824 + 144.72, 3);
    expect(text("P E R S O N A G E M").y).toBeCloseTo(417.1824 - 0.72 * 144.72, 3);
    expect(texts.some((drawn) => drawn.text === "“")).toBe(false);
  });

  it("keeps the theme's ornament on the category theme when the card has no category colour", () => {
    const { strokes } = draw({ kind: "entity", body: "Lugar", attribution: "Atlas" }, categoria);
    expect(strokes[0].strokeStyle).toBe("#8a5a3a");
  });

  it.each([
    ["story", 24],
    ["post", 20],
  ] as const)("shrinks a very long entity name on a %s card to %i px and clips it with …", (format, size) => {
    const name = Array.from({ length: 1000 }, (_, index) => (index % 7 === 6 ? "fim." : "palavra")).join(" ");
    const { texts } = draw({ kind: "entity", body: name, attribution: "Atlas" }, pergaminho, format);
    const bodyLines = texts.filter((drawn) => drawn.font === `700 ${size}px ${SERIF}`);
    const room = SHARE_FORMATS.find((candidate) => candidate.id === format)!.height - 257.256 - 59.4 - 52.0992;
    expect(bodyLines).toHaveLength(Math.floor(room / (1.34 * size)));
    const last = bodyLines[bodyLines.length - 1].text;
    expect(last).toMatch(/[^\s.,;:]…$/);
  });

  it("sets an attribution that fits nowhere at 24 px with all its lines", () => {
    const attribution = "palavra ".repeat(200).trim();
    const { texts } = draw({ kind: "milestone", body: "Marco", attribution });
    const lines = texts.filter((drawn) => drawn.font === `400 24px ${SERIF}`);
    // 758.16 px at 12 px a character: 63 characters, eight words, a line.
    expect(lines).toHaveLength(25);
  });
});

describe("a body far longer than a card shows", () => {
  it.each([
    ["words", "Estrela do Norte ".repeat(20_000)],
    ["one word", "E".repeat(300_000)],
  ])("is measured and drawn no further than the card shows: %s", (_, name) => {
    const recorded = recordingContext();
    let measured = 0;
    const measureText = recorded.context.measureText.bind(recorded.context);
    recorded.context.measureText = (text: string) => {
      measured += text.length;
      return measureText(text);
    };
    drawShareCard(recorded.context, { ...entity, body: name }, pergaminho, "story");
    // Some 45 sizes tried, each wrapping no more than the card holds at that size.
    expect(measured).toBeLessThan(4_000_000);
    expect(recorded.texts.every((drawn) => drawn.text.length <= 20_000)).toBe(true);
  });

  it("draws the same card as a body cut after what the card shows", () => {
    const long = "Estrela do Norte ".repeat(20_000);
    expect(draw({ ...entity, body: long }).texts).toEqual(draw({ ...entity, body: long.slice(0, 5_000) }).texts);
  });
});

describe("fitText and wrapCardLines", () => {
  it("wraps greedily, starts a line at each break, keeps an over-wide word whole and drops empty lines", () => {
    const { context } = recordingContext();
    context.font = "10px serif";
    // 5 px a character: 40 px hold eight characters.
    expect(wrapCardLines(context, "aa bb cc dd\n\nenormousword ee\r\nff  ", 40)).toEqual([
      "aa bb cc",
      "dd",
      "enormousword",
      "ee",
      "ff",
    ]);
  });

  it("makes no more lines than asked for", () => {
    const { context } = recordingContext();
    context.font = "10px serif";
    expect(wrapCardLines(context, "aa bb cc dd\nee ff", 10, 3)).toEqual(["aa", "bb", "cc"]);
    expect(wrapCardLines(context, "aa\n\nbb", 40, 5)).toEqual(["aa", "bb"]);
  });

  it("takes the first size from max down in steps of 2 whose lines fit, and leaves the font at it", () => {
    const { context } = recordingContext();
    const fitted = fitText(context, "aaaa bbbb", (size) => `${size}px serif`, 50, 30, { min: 8, max: 14 });
    // 14 and 12 px need two lines of 18.76 and 16.08 px; 10 px fits "aaaa bbbb" (45 px) on one.
    expect(fitted).toEqual({ size: 10, lines: ["aaaa bbbb"], lineHeight: 13.4 });
    expect(context.font).toBe("10px serif");
  });
});
