// @vitest-environment node
import { describe, expect, it } from "vitest";
import { doc, mention, paragraph, text } from "../rich-text/testDocuments";
import type { Entity } from "../universe/model";
import { testChapter, testEntity, testUniverse } from "../universe/testUniverse";
import { buildChapterGraph } from "./buildChapterGraph";
import { buildConnectionGraph } from "./buildConnectionGraph";
import { focusSubgraph } from "./focusSubgraph";
import { graphDiagnostics } from "./graphDiagnostics";

function relation(targetEntityId: string, label = `to ${targetEntityId}`) {
  return { id: `r-${targetEntityId}-${label}`, targetEntityId, label };
}

/** Entities named by their ids, joined by relations written "A-B C-D" (declared on the first of each pair). */
function webOf(ids: string, relations = ""): Entity[] {
  const pairs = relations
    .split(" ")
    .filter(Boolean)
    .map((pair) => pair.split("-"));
  return ids
    .split("")
    .map((id) => testEntity(id, id, { relations: pairs.filter(([from]) => from === id).map(([, to]) => relation(to)) }));
}

function chapterMentioning(id: string, ...entityIds: string[]) {
  return testChapter(id, doc(paragraph(...entityIds.map((entityId) => mention(entityId)))));
}

describe("buildConnectionGraph", () => {
  it("gives three empty lists for a universe without entities", () => {
    const graph = buildConnectionGraph(testUniverse({ chapters: [chapterMentioning("c1", "gone")] }));
    expect(graph).toEqual({ nodes: [], relations: [], mentions: [] });
    expect(graphDiagnostics(graph)).toEqual({ looseEnds: [], clusters: [], bridges: [] });
  });

  it("makes one edge of a relation declared on both sides, the earlier entity its source", () => {
    const universe = testUniverse({
      entities: [
        testEntity("b", "Bento", { relations: [relation("a", "irmão de"), relation("a", "outra")] }),
        testEntity("a", "Ana", { relations: [relation("b", "irmã de"), relation("b", "mais uma")] }),
      ],
    });
    expect(buildConnectionGraph(universe).relations).toEqual([
      { sourceId: "b", targetId: "a", sourceLabel: "irmão de", targetLabel: "irmã de" },
    ]);
  });

  it("leaves out the target label of a one-sided relation and skips deleted and self targets", () => {
    const universe = testUniverse({
      entities: [
        testEntity("a", "Ana", { relations: [relation("gone"), relation("a"), relation("b", "conhece")] }),
        testEntity("b", "Bento"),
        testEntity("c", "Caio", { relations: [relation("c"), relation("gone")] }),
      ],
    });
    const graph = buildConnectionGraph(universe);
    expect(graph.relations).toEqual([{ sourceId: "a", targetId: "b", sourceLabel: "conhece" }]);
    expect(graphDiagnostics(graph).looseEnds).toEqual(["c"]);
  });

  it("counts a pair mentioned together in three chapters once per chapter, never for descriptions", () => {
    const universe = testUniverse({
      entities: [
        testEntity("b", "Bento"),
        testEntity("a", "Ana", { content: doc(paragraph(mention("b"), mention("c"))) }),
        testEntity("c", "Caio"),
      ],
      chapters: [
        testChapter("c1", doc(paragraph(mention("a"), text(" e "), mention("b")), paragraph(mention("a")))),
        chapterMentioning("c2", "b", "a"),
        chapterMentioning("c3", "a", "b"),
      ],
    });
    const graph = buildConnectionGraph(universe);
    expect(graph.mentions).toEqual([{ sourceId: "a", targetId: "b", sharedChapters: 3 }]);
    expect(graph.nodes.map((node) => [node.entityId, node.mentions])).toEqual([
      ["b", 4],
      ["a", 4],
      ["c", 1],
    ]);
  });

  it("keeps apart pairs whose ids, joined with a NUL, would read the same", () => {
    const ids = ["a\u0000b", "c", "a", "b\u0000c"];
    const universe = testUniverse({
      entities: ids.map((id) => testEntity(id, id)),
      chapters: [chapterMentioning("c1", ...ids)],
    });
    const pairs = buildConnectionGraph(universe).mentions.map((edge) => [edge.sourceId, edge.targetId]);
    expect(pairs).toHaveLength(6);
    expect(pairs).toContainEqual(["a\u0000b", "c"]);
    expect(pairs).toContainEqual(["a", "b\u0000c"]);
  });
});

describe("graphDiagnostics", () => {
  it.each([
    ["a path A-B-C: one cluster, bridge B", "ABC", "A-B B-C", [["A", "C", "B"]], ["B"], []],
    ["a pair: no cluster, no bridge", "AB", "A-B", [], [], []],
    ["a triangle: a cluster, no bridge", "ABC", "A-B B-C C-A", [["A", "C", "B"]], [], []],
    ["a star: only its centre", "SABC", "S-A S-B S-C", [["S", "C", "B", "A"]], ["S"], []],
    [
      "two groups, the larger first; a loose end",
      "ABCDEFGX",
      "A-B B-C D-E E-F F-G",
      [
        ["D", "E", "F", "G"],
        ["A", "B", "C"],
      ],
      ["E", "F", "B"],
      ["X"],
    ],
  ])("%s", (_name, ids, relations, clusters, bridges, looseEnds) => {
    const graph = buildConnectionGraph(testUniverse({ entities: webOf(ids, relations) }));
    const diagnostics = graphDiagnostics(graph);
    expect(diagnostics.clusters.map((group) => [...group].sort())).toEqual(clusters.map((group) => [...group].sort()));
    expect(new Set(diagnostics.bridges)).toEqual(new Set(bridges));
    expect(diagnostics.bridges).toHaveLength(bridges.length);
    expect(diagnostics.looseEnds).toEqual(looseEnds);
  });

  it("finds bridges in a long path without running out of stack", () => {
    const ids = Array.from({ length: 20_000 }, (_, index) => `e${index}`);
    const entities = ids.map((id, index) => testEntity(id, id, { relations: index === 0 ? [] : [relation(ids[index - 1])] }));
    const diagnostics = graphDiagnostics(buildConnectionGraph(testUniverse({ entities })));
    expect(diagnostics.bridges).toHaveLength(ids.length - 2);
    expect(diagnostics.clusters).toHaveLength(1);
  });

  it("treats entities joined only by co-mentions as loose ends without that layer", () => {
    const universe = testUniverse({ entities: webOf("AB"), chapters: [chapterMentioning("c1", "A", "B")] });
    const graph = buildConnectionGraph(universe);
    expect(graphDiagnostics(graph, false).looseEnds).toEqual(["A", "B"]);
    expect(graphDiagnostics(graph).looseEnds).toEqual([]);
  });
});

describe("focusSubgraph", () => {
  // A-B-C-D in a row, with a relation between B's neighbours A and C only through B, and E apart.
  const graph = buildConnectionGraph(
    testUniverse({ entities: webOf("ABCDE", "A-B B-C C-D A-E"), chapters: [chapterMentioning("c1", "B", "D")] }),
  );
  const ids = (subgraph: ReturnType<typeof focusSubgraph>) => subgraph.nodes.map((node) => node.entityId).join("");

  it.each([
    ["B", 1, false, "ABC", 2, 0],
    ["B", 2, false, "ABCDE", 4, 0],
    ["B", 1, true, "ABCD", 3, 1],
    ["E", 1, false, "AE", 1, 0],
  ])("around %s at depth %s, co-mentions %s", (id, depth, coMentions, nodes, relations, mentions) => {
    const subgraph = focusSubgraph(graph, id, depth, coMentions);
    expect(ids(subgraph)).toBe(nodes);
    expect(subgraph.relations).toHaveLength(relations);
    expect(subgraph.mentions).toHaveLength(mentions);
  });

  it("keeps relation edges between two entities of the outer ring", () => {
    const triangle = buildConnectionGraph(testUniverse({ entities: webOf("ABC", "A-B A-C B-C") }));
    expect(focusSubgraph(triangle, "A", 1).relations).toHaveLength(3);
  });

  it("gives the empty graph for an id that is no node", () => {
    expect(focusSubgraph(graph, "gone", 2)).toEqual({ nodes: [], relations: [], mentions: [] });
  });
});

describe("buildChapterGraph", () => {
  it("links entities to the chapters that mention them, chapters in reading order", () => {
    const universe = testUniverse({
      entities: webOf("ABC"),
      chapters: [
        chapterMentioning("late", "B", "A"),
        testChapter("empty", undefined, { order: 0, title: "" }),
        { ...chapterMentioning("early", "A"), order: -1 },
      ],
    });
    expect(buildChapterGraph(universe)).toEqual({
      entities: [
        { entityId: "A", name: "A", categoryId: "people", mentions: 2 },
        { entityId: "B", name: "B", categoryId: "people", mentions: 1 },
        { entityId: "C", name: "C", categoryId: "people", mentions: 0 },
      ],
      chapters: [
        { chapterId: "early", title: "early", order: 0, entityCount: 1 },
        { chapterId: "late", title: "late", order: 1, entityCount: 2 },
        { chapterId: "empty", title: "(sem título)", order: 2, entityCount: 0 },
      ],
      links: [
        { entityId: "A", chapterId: "late" },
        { entityId: "A", chapterId: "early" },
        { entityId: "B", chapterId: "late" },
      ],
    });
  });
});
