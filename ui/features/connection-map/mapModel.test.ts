// @vitest-environment node
import { describe, expect, it, vi } from "vitest";
import { buildChapterGraph } from "../connection-graph/buildChapterGraph";
import { buildConnectionGraph } from "../connection-graph/buildConnectionGraph";
import type { ConnectionGraph, GraphNode } from "../connection-graph/ConnectionGraph";
import { doc, mention, paragraph } from "../rich-text/testDocuments";
import { testChapter, testEntity, testUniverse } from "../universe/testUniverse";
import { fitChapterLabel } from "./fitChapterLabel";
import { layoutChapterGraph } from "./layoutChapterGraph";
import { layoutConnectionGraph } from "./layoutConnectionGraph";
import { steppedZoom } from "./mapZoom";
import { nodeRadius } from "./nodeRadius";
import { nodeDelta, panDelta } from "./pointerToDrawing";
import { chapterGraphWithoutHiddenCategories, visibleCategoryCount, withoutHiddenCategories } from "./shownGraphs";

function seededRandom(seed: number): () => number {
  let state = seed;
  return () => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return state / 2147483648;
  };
}

const node = (entityId: string, categoryId = "people", mentions = 0): GraphNode => ({
  entityId,
  name: entityId,
  categoryId,
  mentions,
});

const distance = (a: { x: number; y: number }, b: { x: number; y: number }) => Math.hypot(a.x - b.x, a.y - b.y);

describe("layoutConnectionGraph", () => {
  // Two linked pairs and four loose nodes.
  const graph: ConnectionGraph = {
    nodes: ["a", "b", "c", "d", "e", "f", "g", "h"].map((id) => node(id)),
    relations: [{ sourceId: "a", targetId: "b", sourceLabel: "ama" }],
    mentions: [{ sourceId: "c", targetId: "d", sharedChapters: 2 }],
  };

  it.each(["focus", "world"] as const)("in %s mode pulls linked nodes together and keeps discs apart", (mode) => {
    const nodes = layoutConnectionGraph(graph, mode, mode === "focus" ? "a" : undefined, seededRandom(3));
    expect(nodes.map((each) => each.entityId)).toEqual(graph.nodes.map((each) => each.entityId));
    const [a, b, c, d, ...loose] = nodes;
    const looseGaps = loose.flatMap((first, index) => loose.slice(index + 1).map((second) => distance(first, second)));
    expect(distance(a, b)).toBeLessThan(Math.min(...looseGaps));
    expect(distance(c, d)).toBeLessThan(Math.min(...looseGaps));
    for (const [index, first] of nodes.entries()) {
      for (const second of nodes.slice(index + 1)) expect(distance(first, second)).toBeGreaterThan(first.r + second.r);
    }
    const mean = (axis: "x" | "y") => nodes.reduce((sum, each) => sum + each[axis], 0) / nodes.length;
    expect(mean("x")).toBeCloseTo(500, 0);
    expect(mean("y")).toBeCloseTo(320, 0);
    expect(a.r).toBe(mode === "focus" ? 40 : 7);
  });

  it("drops links whose ends are not nodes instead of failing", () => {
    const broken: ConnectionGraph = {
      nodes: [node("a"), node("b")],
      relations: [{ sourceId: "a", targetId: "gone", sourceLabel: "x" }],
      mentions: [{ sourceId: "b", targetId: "gone", sharedChapters: 1 }],
    };
    expect(layoutConnectionGraph(broken, "world")).toHaveLength(2);
    expect(layoutConnectionGraph({ nodes: [], relations: [], mentions: [] }, "world")).toEqual([]);
  });
});

describe("layoutChapterGraph", () => {
  it("spreads chapters from left to right and keeps every node of both lists", () => {
    const universe = testUniverse({
      entities: [testEntity("a", "Ana"), testEntity("b", "Bento"), testEntity("c", "Caio")],
      chapters: ["c1", "c2", "c3"].map((id, order) =>
        testChapter(id, doc(paragraph(mention("a"), mention(order === 0 ? "b" : "c"))), { order }),
      ),
    });
    const { entities, chapters } = layoutChapterGraph(buildChapterGraph(universe), seededRandom(5));
    expect(entities.map((each) => each.entityId)).toEqual(["a", "b", "c"]);
    expect(chapters.map((each) => each.chapterId)).toEqual(["c1", "c2", "c3"]);
    expect(chapters[0].x).toBeLessThan(chapters[2].x);
    expect(chapters[0]).toMatchObject({ label: "c1", w: 56, h: 22, r: Math.hypot(56, 22) / 2 });
  });

  it("gives two empty lists for an empty graph and ignores links to missing nodes", () => {
    expect(layoutChapterGraph({ entities: [], chapters: [], links: [] })).toEqual({ entities: [], chapters: [] });
    const graph = { entities: [node("a")], chapters: [], links: [{ entityId: "a", chapterId: "gone" }] };
    expect(layoutChapterGraph(graph).entities).toHaveLength(1);
  });
});

describe("fitChapterLabel", () => {
  // Without a drawing context (as here), every character measures 5.2: 28 of them and the padding fit in 168.
  it.each([
    ["Fuga", "Fuga", 56],
    ["a".repeat(28), "a".repeat(28), 28 * 5.2 + 18],
    [`${"a".repeat(20)}          ${"b".repeat(10)}`, `${"a".repeat(20)}…`, 168],
    ["😀".repeat(40), `${"😀".repeat(27)}…`, 168],
  ])("%s", (title, label, width) => {
    const fitted = fitChapterLabel(title);
    expect(fitted.label).toBe(label);
    expect(fitted.w).toBeCloseTo(width);
  });

  it("measures a long title a few times, not once per character", async () => {
    let measured = 0;
    // Each UTF-16 unit measures 2.6: a pair 5.2, "…" 2.6, so 28 pairs and "…" fit.
    const measureText = (text: string) => {
      measured++;
      return { width: text.length * 2.6 } as TextMetrics;
    };
    vi.stubGlobal("document", { createElement: () => ({ getContext: () => ({ font: "", measureText }) }) });
    vi.resetModules();
    const { fitChapterLabel: withContext } = await import("./fitChapterLabel");
    expect(withContext("😀".repeat(8192)).label).toBe(`${"😀".repeat(28)}…`);
    expect(measured).toBeLessThan(40);
    vi.unstubAllGlobals();
  });
});

describe("category filters", () => {
  const universe = testUniverse({
    categories: [
      { id: "people", name: "Personagem", color: "red", createdAt: "" },
      { id: "places", name: "Lugar", color: "blue", createdAt: "" },
    ],
    entities: [
      testEntity("a", "Ana", { relations: [{ id: "r1", targetEntityId: "r", label: "mora em" }] }),
      testEntity("r", "Rio", { categoryId: "places" }),
      testEntity("b", "Bento"),
    ],
    chapters: [testChapter("c1", doc(paragraph(mention("a"), mention("b"), mention("r"))))],
  });

  it("drops the hidden category's entities and every edge and link that loses an end", () => {
    const hidden = new Set(["places"]);
    const graph = withoutHiddenCategories(buildConnectionGraph(universe), hidden);
    expect(graph.nodes.map((each) => each.entityId)).toEqual(["a", "b"]);
    expect(graph.relations).toEqual([]);
    expect(graph.mentions).toEqual([{ sourceId: "a", targetId: "b", sharedChapters: 1 }]);
    const chapterGraph = chapterGraphWithoutHiddenCategories(buildChapterGraph(universe), hidden);
    expect(chapterGraph.links.map((link) => link.entityId)).toEqual(["a", "b"]);
    expect(chapterGraph.chapters[0].entityCount).toBe(2);
  });

  it("counts the universe's categories that show, whatever stale ids are hidden", () => {
    expect(visibleCategoryCount(universe.categories, new Set(["places", "deleted", "also deleted"]))).toBe(1);
    expect(visibleCategoryCount([], new Set(["deleted"]))).toBe(0);
  });
});

describe("pointer moves in drawing units", () => {
  it.each([
    ["half the drawing's width", 500, 320, 2],
    ["twice its width", 2000, 1280, 0.5],
    ["wide and short: the height decides", 2000, 640, 1],
  ])("on a canvas %s", (_name, canvasWidth, canvasHeight, units) => {
    const move = { dx: 10, dy: -4, canvasWidth, canvasHeight };
    expect(panDelta(move)).toEqual({ dx: 10 * units, dy: -4 * units });
    expect(nodeDelta(move, 2)).toEqual({ dx: 5 * units, dy: -2 * units });
  });
});

describe("steppedZoom and nodeRadius", () => {
  it("reaches 2.5 in eight steps up and 0.4 in three steps down, and stops there", () => {
    const steps = (direction: 1 | -1, count: number) =>
      Array.from({ length: count }).reduce<number>((zoom) => steppedZoom(zoom, direction), 1);
    expect(steps(1, 7)).toBe(2.4);
    expect(steps(1, 8)).toBe(2.5);
    expect(steps(1, 12)).toBe(2.5);
    expect(steps(-1, 3)).toBe(0.4);
    expect(steps(-1, 5)).toBe(0.4);
  });

  it.each([
    [0, "focus", false, 18],
    [4, "focus", false, 18 + 4.8],
    [100, "focus", false, 32],
    [100, "world", false, 19],
    [1, "chapters", false, 9.4],
    [0, "world", true, 40],
  ] as const)("%s mentions in %s mode (focus %s)", (mentions, mode, isFocus, radius) => {
    expect(nodeRadius(mentions, mode, isFocus)).toBeCloseTo(radius);
  });
});
