// @vitest-environment node
import { forceCenter, forceCollide, forceLink, forceManyBody, forceSimulation } from "d3-force";
import { describe, expect, it } from "vitest";
import { allAtOnce } from "./inSlices";
import { forceLayoutInSlices, type ForceSettings, type LayoutLink } from "./runForceLayout";

interface TestNode {
  id: string;
  r: number;
  x: number;
  y: number;
}

function seededRandom(seed: number): () => number {
  let state = seed;
  return () => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return state / 2147483648;
  };
}

// A web of some size, with two pairs of nodes that start on the same spot.
function testWeb(): { nodes: TestNode[]; links: LayoutLink[] } {
  const random = seededRandom(11);
  const nodes = Array.from({ length: 160 }, (_, index) => ({
    id: `n${index}`,
    r: 4 + (index % 13),
    x: 500 + (random() * 2 - 1) * 100,
    y: 320 + (random() * 2 - 1) * 100,
  }));
  for (const [copy, of] of [
    [7, 3],
    [90, 40],
  ])
    Object.assign(nodes[copy], { x: nodes[of].x, y: nodes[of].y });
  const links = Array.from({ length: 400 }, (_, index) => ({
    source: `n${Math.floor(random() * 160)}`,
    target: `n${Math.floor(random() * 160)}`,
    forca: index % 3 === 0 ? 0.9 : 0.15,
  })).filter((link) => link.source !== link.target);
  return { nodes, links };
}

// The same layout with every force d3-force's own.
function d3Layout(nodes: TestNode[], links: LayoutLink[], settings: ForceSettings<TestNode>) {
  forceSimulation(nodes)
    .stop()
    .force("carga", forceManyBody<TestNode>().strength(settings.charge))
    .force(
      "ligacao",
      forceLink<TestNode, LayoutLink>(links).id(settings.key).distance(settings.distance).strength(settings.strength),
    )
    .force("centro", forceCenter<TestNode>(500, 320))
    .force(
      "colisao",
      forceCollide<TestNode>((node) => node.r + 6),
    )
    .tick(320);
}

describe("forceLayoutInSlices", () => {
  it.each([
    ["focus", -420],
    ["world", -110],
    ["chapters", -150],
  ])("lands every node where d3-force's own simulation does (%s charge)", (_, charge) => {
    const settings: ForceSettings<TestNode> = {
      charge,
      key: (node) => node.id,
      distance: (link) => (link.forca > 0.5 ? 120 : 70),
      strength: (link) => link.forca,
    };
    const { nodes, links } = testWeb();
    const expected = nodes.map((node) => ({ ...node }));
    d3Layout(
      expected,
      links.map((link) => ({ ...link })),
      settings,
    );
    allAtOnce(forceLayoutInSlices(nodes, links, settings));
    expect(nodes.map(({ x, y }) => [x, y])).toEqual(expected.map(({ x, y }) => [x, y]));
  });
});
