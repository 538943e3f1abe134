import type { ConnectionGraph } from "../connection-graph/ConnectionGraph";
import type { WorkerFontFace } from "../../frame/workerFontFaces";
import type { LaidOutEntityNode } from "./LaidOutNodes";
import { layoutConnectionGraph } from "./layoutConnectionGraph";
import { MAP_HEIGHT, MAP_WIDTH } from "./mapSpace";

const SCALE = 2;
const BACKGROUND = "#fffdf8";
const INK = "#2b2620";
const CO_MENTION_LINE = { colour: "rgba(40, 30, 20, 0.14)", width: 1 };
const RELATION_LINE = { colour: "rgba(40, 30, 20, 0.35)", width: 1.4 };
export const NAME_FONT = '500 9px "Public Sans", system-ui, sans-serif';
export const NAME_FAMILY = "Public Sans";

/** Everything the picture is drawn from; `nodes` is the world layout when one is kept, else it is laid out anew. */
export interface MapPictureRequest {
  graph: ConnectionGraph;
  colours: Map<string, string>;
  nodes: LaidOutEntityNode[] | undefined;
  fonts: WorkerFontFace[];
}

type Context2D = CanvasRenderingContext2D | OffscreenCanvasRenderingContext2D;

export const PICTURE_WIDTH = MAP_WIDTH * SCALE;
export const PICTURE_HEIGHT = MAP_HEIGHT * SCALE;

/** Paints the web onto a context of PICTURE_WIDTH × PICTURE_HEIGHT pixels. */
export function drawConnectionMap(context: Context2D, request: MapPictureRequest): void {
  const { graph, colours } = request;
  const nodes = request.nodes ?? layoutConnectionGraph(graph, "world");
  context.scale(SCALE, SCALE);
  context.fillStyle = BACKGROUND;
  context.fillRect(0, 0, MAP_WIDTH, MAP_HEIGHT);
  const byId = new Map(nodes.map((node) => [node.entityId, node]));
  drawLines(context, graph.mentions, byId, CO_MENTION_LINE);
  drawLines(context, graph.relations, byId, RELATION_LINE);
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

interface LineStyle {
  colour: string;
  width: number;
}

function drawLines(
  context: Context2D,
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
