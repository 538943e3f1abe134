// @vitest-environment node
import { describe, expect, it } from "vitest";
import { createUniverseStore } from "../../universe";
import { testUniverse } from "../../universe/testUniverse";
import type { CoverTextLayer } from "./CoverDesign";
import { coverCropRect, coverVerticalCrop } from "./coverCrop";
import { coverHeight, coverRatio } from "./coverRatio";
import { coverTextValue, visibleCoverLayers } from "./coverTextValue";
import { defaultCoverDesign, newCoverLayer } from "./defaultCoverDesign";
import { clampCoverPosition } from "./layerPixelPosition";
import { layoutCoverLayer } from "./layoutCoverLayer";
import { getCoverDesign } from "./readCoverDesign";
import { wrapCoverText } from "./wrapCoverText";

// Ten pixels per character, whatever the font.
const tenPerCharacter = (text: string) => text.length * 10;

describe("proportions", () => {
  it.each([
    [1.33, 2128],
    [1.5, 2400],
    [1.6, 2560],
    // biome-ignore lint/suspicious/noApproximativeNumericConstant: a proportion as a writer types it
    [1.414, 2262],
  ])("a cover of proportion %s is %s pixels high, an even number", (ratio, height) => {
    expect(coverHeight(ratio)).toBe(height);
  });

  it("reads 1.33 for a missing design or ratio", () => {
    expect([coverRatio(undefined), coverRatio({ background: { kind: "color", color: "#000" }, texts: [] })]).toEqual([
      1.33, 1.33,
    ]);
  });
});

describe("coverCropRect", () => {
  it.each([
    ["a wide picture loses its sides", 3000, 1000, 1.6, { x: 1187.5, y: 0, width: 625, height: 1000 }],
    ["a tall picture loses rows at both ends", 1000, 3000, 1.6, { x: 0, y: 700, width: 1000, height: 1600 }],
    ["a picture of the proportion stays whole", 1000, 1600, 1.6, { x: 0, y: 0, width: 1000, height: 1600 }],
    [
      "a 4000 × 3000 photo for a 1.33 cover",
      4000,
      3000,
      1.33,
      { x: 872.180451127819, y: 0, width: 2255.639097744361, height: 3000 },
    ],
  ])("%s", (_, w, h, ratio, rect) => {
    const cut = coverCropRect(w, h, ratio);
    for (const key of ["x", "y", "width", "height"] as const) expect(cut[key]).toBeCloseTo(rect[key], 6);
    expect(cut.height / cut.width).toBeCloseTo(ratio, 9);
  });
});

describe("coverVerticalCrop of a picked 1600 × 2560 picture", () => {
  it.each([
    [1.6, 0, 2560],
    [1.5, 80, 2400],
    [1.33, 216, 2128],
  ])("for %s leaves out %s rows at the top and at the bottom", (ratio, top, height) => {
    expect(coverVerticalCrop(1600, 2560, ratio)).toEqual({ x: 0, y: top, width: 1600, height });
  });

  it("keeps the whole height of a picture flatter than the cover", () => {
    expect(coverVerticalCrop(1600, 1000, 1.33)).toEqual({ x: 0, y: 0, width: 1600, height: 1000 });
  });
});

describe("wrapCoverText", () => {
  it.each([
    ["fills lines greedily", "aaaa bbbb cccc", ["aaaa bbbb", "cccc"]],
    ["takes every kind of whitespace as one separator", "  aaaa\n\tbbbb   cccc ", ["aaaa bbbb", "cccc"]],
    ["puts a word wider than the width alone on its line", "aa bbbbbbbbbbbbbbbbbbbb cc", ["aa", "bbbbbbbbbbbbbbbbbbbb", "cc"]],
    ["gives no line for blank text", " \n ", []],
    ["keeps a line exactly as wide as the width", "aaaa bbbbb", ["aaaa bbbbb"]],
  ])("%s", (_, text, lines) => {
    expect(wrapCoverText(text, 100, tenPerCharacter).map((line) => line.text)).toEqual(lines);
  });
});

const layer = (parts: Partial<CoverTextLayer> = {}): CoverTextLayer => ({ ...newCoverLayer("title"), ...parts });

describe("layoutCoverLayer on a 1600 × 2128 cover", () => {
  it("places the default title at (800, 723.52) in 144-pixel type", () => {
    const layout = layoutCoverLayer(defaultCoverDesign().texts[0], "Atlas", 1600, 2128, tenPerCharacter);
    expect(layout.fontSize).toBeCloseTo(144, 9);
    expect(layout.lines).toHaveLength(1);
    expect(layout.lines[0].x).toBeCloseTo(800, 9);
    expect(layout.lines[0].y).toBeCloseTo(723.52, 9);
  });

  it("centres a long title wrapped to three lines on its anchor", () => {
    // 1376 pixels wrap at 137 characters.
    const words = ["a".repeat(100), "b".repeat(100), "c".repeat(60), "d".repeat(60)];
    const layout = layoutCoverLayer(layer({ size: 0.1 }), words.join(" "), 1600, 2128, tenPerCharacter);
    expect(layout.lines.map((line) => line.text)).toEqual([words[0], words[1], `${words[2]} ${words[3]}`]);
    // 160-pixel type, lines 200 pixels apart, the middle one on the anchor.
    expect(layout.lines.map((line) => line.y)).toEqual([723.52 - 200, 723.52, 723.52 + 200].map((y) => expect.closeTo(y)));
    expect(layout.box).toEqual({
      left: expect.closeTo(800 - 605),
      top: expect.closeTo(723.52 - 300),
      width: 1210,
      height: expect.closeTo(600),
    });
  });

  it.each([
    ["left", 400],
    ["center", 400 - 250],
    ["right", 400 - 500],
  ] as const)("puts a %s-aligned block's left edge at %s", (align, left) => {
    const layout = layoutCoverLayer(layer({ x: 0.25, align }), "a".repeat(50), 1600, 2128, tenPerCharacter);
    expect(layout.box.left).toBeCloseTo(left, 9);
    expect(layout.lines[0].x).toBeCloseTo(400, 9);
  });

  it.each([
    ["left", 0.5, (line: { x: number; width: number }) => line.x + line.width <= 1488],
    ["right", 0.5, (line: { x: number; width: number }) => line.x - line.width >= 112],
    ["center", 0.2, (line: { x: number; width: number }) => line.x - line.width / 2 >= 112],
  ] as const)("wraps a %s-aligned text anchored at %s inside the cover's margins", (align, x, inside) => {
    const layout = layoutCoverLayer(layer({ x, align, size: 0.05 }), "word ".repeat(60), 1600, 2128, tenPerCharacter);
    expect(layout.lines.length).toBeGreaterThan(1);
    expect(layout.lines.every((line) => inside({ x: line.x, width: tenPerCharacter(line.text) }))).toBe(true);
  });

  it.each([
    ["none", []],
    ["thin", [{ grow: 57.6, lineWidth: 5.76 }]],
    [
      "double",
      [
        { grow: 57.6, lineWidth: 5.76 },
        { grow: 57.6 + 25.92, lineWidth: 3.6 },
      ],
    ],
  ] as const)("draws a %s frame around the block of the default title", (frame, expected) => {
    const layout = layoutCoverLayer(layer({ frame }), "Atlas", 1600, 2128, tenPerCharacter);
    expect(layout.frames).toHaveLength(expected.length);
    layout.frames.forEach((rect, index) => {
      const { grow, lineWidth } = expected[index];
      expect(rect.left).toBeCloseTo(layout.box.left - grow, 9);
      expect(rect.top).toBeCloseTo(layout.box.top - grow, 9);
      expect(rect.width).toBeCloseTo(layout.box.width + 2 * grow, 9);
      expect(rect.height).toBeCloseTo(layout.box.height + 2 * grow, 9);
      expect(rect.lineWidth).toBeCloseTo(lineWidth, 9);
    });
  });

  it("never strokes a frame thinner than a pixel", () => {
    const layout = layoutCoverLayer(layer({ frame: "double", size: 0.02 }), "Atlas", 300, 400, tenPerCharacter);
    expect(layout.frames.map((rect) => rect.lineWidth)).toEqual([1, 1]);
  });

  it("gives an empty block for a text without words", () => {
    const layout = layoutCoverLayer(layer(), "   ", 1600, 2128, tenPerCharacter);
    expect([layout.lines, layout.box.width, layout.box.height]).toEqual([[], 0, 0]);
  });
});

describe("clampCoverPosition", () => {
  it("keeps a dragged position on the cover", () => {
    expect(clampCoverPosition(1.4, -0.2)).toEqual({ x: 1, y: 0 });
    expect(clampCoverPosition(0.3, 0.7)).toEqual({ x: 0.3, y: 0.7 });
  });
});

describe("texts of the layers", () => {
  const series = (metadata: { series?: string; seriesIndex?: number }) =>
    coverTextValue(newCoverLayer("series"), testUniverse({ metadata }));

  it.each([
    ["the series and the volume", { series: " Saga ", seriesIndex: 2 }, "Saga · 2"],
    ["the series alone", { series: "Saga" }, "Saga"],
    ["the volume alone", { series: "  ", seriesIndex: 3 }, "3"],
    ["nothing", {}, ""],
  ])("a series layer shows %s", (_, metadata, expected) => {
    expect(series(metadata)).toBe(expected);
  });

  it("paints only visible layers whose text is not blank", () => {
    const design = defaultCoverDesign();
    const withAuthor = testUniverse({ metadata: { author: "Ana" } });
    const withoutAuthor = testUniverse({ metadata: { author: "  " } });
    expect(visibleCoverLayers(design, withAuthor).map((shown) => shown.id)).toEqual(["title", "author"]);
    expect(visibleCoverLayers(design, withoutAuthor).map((shown) => shown.id)).toEqual(["title"]);
    const customShown = { ...design, texts: [{ ...design.texts[2], visible: true, text: "Volume um" }] };
    expect(visibleCoverLayers(customShown, withAuthor).map((shown) => shown.id)).toEqual(["custom"]);
  });

  it("follows a rename through linked layers, not through unlinked ones", () => {
    const store = createUniverseStore();
    store.getState().newUniverse("Atlas");
    store.getState().updateUniverseMetadata({ author: "Ana", subtitle: "Livro um" });
    const linked = [newCoverLayer("title"), newCoverLayer("author"), newCoverLayer("subtitle")];
    const unlinkedTitle = { ...newCoverLayer("title"), unlinked: true, text: "Atlas" };

    store.getState().renameUniverse("Atlas Novo");
    store.getState().updateUniverseMetadata({ author: "Bia", subtitle: "Livro dois" });
    const universe = store.getState().universe!;
    expect(linked.map((shown) => coverTextValue(shown, universe))).toEqual(["Atlas Novo", "Bia", "Livro dois"]);
    expect(coverTextValue(unlinkedTitle, universe)).toBe("Atlas");
    expect(coverTextValue({ ...unlinkedTitle, unlinked: false }, universe)).toBe("Atlas Novo");
  });
});

describe("defaults", () => {
  it("gives a new default design on every call while the universe has none", () => {
    const universe = testUniverse();
    const first = getCoverDesign(universe);
    first.texts.push(newCoverLayer("series"));
    expect(getCoverDesign(universe)).toEqual(defaultCoverDesign());
    expect(getCoverDesign(universe).texts).toHaveLength(3);
  });

  it("keeps the default layers free of optional keys", () => {
    expect(defaultCoverDesign().texts.map((shown) => Object.keys(shown))).toEqual([
      ["id", "x", "y", "align", "size", "color", "visible"],
      ["id", "x", "y", "align", "size", "color", "visible"],
      ["id", "text", "x", "y", "align", "size", "color", "visible"],
    ]);
  });
});
