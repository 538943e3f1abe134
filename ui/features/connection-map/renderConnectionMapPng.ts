import { buildConnectionGraph } from "../connection-graph/buildConnectionGraph";
import type { ConnectionGraph } from "../connection-graph/ConnectionGraph";
import type { Category, Universe } from "../universe/model";
import type { LaidOutEntityNode } from "./LaidOutNodes";
import { layoutConnectionGraph } from "./layoutConnectionGraph";
import { MAP_HEIGHT, MAP_WIDTH } from "./mapSpace";

const SCALE = 2;
const BACKGROUND = "#fffdf8";
const INK = "#2b2620";
const CO_MENTION_LINE = { colour: "rgba(40, 30, 20, 0.14)", width: 1 };
const RELATION_LINE = { colour: "rgba(40, 30, 20, 0.35)", width: 1.4 };
const NAME_FONT = '500 9px "Public Sans", system-ui, sans-serif';

/**
 * The universe's whole web as the world mode lays it out, as PNG bytes of 2000 × 1280 pixels; null when there
 * is no entity, no drawing surface, no encoded data, or anything fails on the way. Never rejects.
 */
export async function renderConnectionMapPng(universe: Universe): Promise<number[] | null> {
  try {
    const graph = buildConnectionGraph(universe);
    if (graph.nodes.length === 0) return null;
    // Drawn in Public Sans once it has loaded; a face that cannot load leaves the fall-back one.
    await document.fonts.load(NAME_FONT).catch(() => undefined);
    const nodes = layoutConnectionGraph(graph, "world");
    const canvas = document.createElement("canvas");
    canvas.width = MAP_WIDTH * SCALE;
    canvas.height = MAP_HEIGHT * SCALE;
    const context = canvas.getContext("2d");
    if (context === null) return null;
    drawWeb(context, universe.categories, graph, nodes);
    const png = await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, "image/png"));
    if (png === null || png.size === 0) return null;
    return Array.from(new Uint8Array(await png.arrayBuffer()));
  } catch {
    return null;
  }
}

interface LineStyle {
  colour: string;
  width: number;
}

function drawWeb(
  context: CanvasRenderingContext2D,
  categories: readonly Category[],
  graph: ConnectionGraph,
  nodes: readonly LaidOutEntityNode[],
): void {
  context.scale(SCALE, SCALE);
  context.fillStyle = BACKGROUND;
  context.fillRect(0, 0, MAP_WIDTH, MAP_HEIGHT);
  const byId = new Map(nodes.map((node) => [node.entityId, node]));
  drawLines(context, graph.mentions, byId, CO_MENTION_LINE);
  drawLines(context, graph.relations, byId, RELATION_LINE);
  const colours = new Map(categories.map((category) => [category.id, category.color]));
  context.font = NAME_FONT;
  context.textAlign = "center";
  context.textBaseline = "middle";
  for (const node of nodes) {
    context.fillStyle = colours.get(node.categoryId) ?? INK;
    context.beginPath();
    context.arc(node.x, node.y, node.r, 0, 2 * Math.PI);
    context.fill();
    context.fillStyle = INK;
    context.fillText(node.name, node.x, node.y + node.r + 8);
  }
}

function drawLines(
  context: CanvasRenderingContext2D,
  edges: readonly { sourceId: string; targetId: string }[],
  byId: ReadonlyMap<string, LaidOutEntityNode>,
  style: LineStyle,
): void {
  context.strokeStyle = style.colour;
  context.lineWidth = style.width;
  context.beginPath();
  for (const edge of edges) {
    const source = byId.get(edge.sourceId);
    const target = byId.get(edge.targetId);
    if (source === undefined || target === undefined) continue;
    context.moveTo(source.x, source.y);
    context.lineTo(target.x, target.y);
  }
  context.stroke();
}
