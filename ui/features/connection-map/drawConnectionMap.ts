import type { ConnectionGraph } from "../connection-graph/ConnectionGraph";
import type { WorkerFontFace } from "../../frame/workerFontFaces";
import type { LaidOutEntityNode } from "./LaidOutNodes";
import { fitMapPicture } from "./fitMapPicture";
import { layoutConnectionGraph } from "./layoutConnectionGraph";
import { MAP_HEIGHT, MAP_WIDTH } from "./mapSpace";

const SCALE = 2;
const BACKGROUND = "#fffdf8";
const INK = "#2b2620";
const CO_MENTION_LINE = { colour: "rgba(40, 30, 20, 0.14)", width: 1 };
const RELATION_LINE = { colour: "rgba(40, 30, 20, 0.35)", width: 1.4 };
// Names keep this size whatever the fit's scale: 26 pixels of the 2000, still readable when a reader shows the
// picture at a third of its width.
const NAME_SIZE = 13;
const NAME_GAP = 4;
const MAX_NAME_ROOM = 60;
export const NAME_FONT = `500 ${NAME_SIZE}px "Public Sans", system-ui, sans-serif`;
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

/** Paints the web onto a context of PICTURE_WIDTH × PICTURE_HEIGHT pixels, fitted to fill it. */
export function drawConnectionMap(context: Context2D, request: MapPictureRequest): void {
  const { graph, colours } = request;
  context.scale(SCALE, SCALE);
  context.font = NAME_FONT;
  const laidOut = request.nodes ?? layoutConnectionGraph(graph, "world");
  const widest = Math.max(0, ...laidOut.map((node) => context.measureText(node.name).width));
  const fit = fitMapPicture(laidOut, { halfWidth: Math.min(widest / 2, MAX_NAME_ROOM), below: NAME_GAP + NAME_SIZE });
  const nodes = laidOut.map((node) => ({
    ...node,
    x: fit.offsetX + node.x * fit.scale,
    y: fit.offsetY + node.y * fit.scale,
    r: node.r * fit.scale,
  }));
  context.fillStyle = BACKGROUND;
  context.fillRect(0, 0, MAP_WIDTH, MAP_HEIGHT);
  const byId = new Map(nodes.map((node) => [node.entityId, node]));
  drawLines(context, graph.mentions, byId, CO_MENTION_LINE);
  drawLines(context, graph.relations, byId, RELATION_LINE);
  context.textAlign = "center";
  context.textBaseline = "middle";
  for (const node of nodes) {
    context.fillStyle = colours.get(node.categoryId) ?? INK;
    context.beginPath();
    context.arc(node.x, node.y, node.r, 0, 2 * Math.PI);
    context.fill();
    context.fillStyle = INK;
    context.fillText(node.name, node.x, node.y + node.r + NAME_GAP + NAME_SIZE / 2);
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
