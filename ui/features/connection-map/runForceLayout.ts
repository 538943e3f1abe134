import { forceCenter, forceSimulation, type SimulationNodeDatum } from "d3-force";
import { collideForce } from "./collideForce";
import type { InSlices } from "./inSlices";
import { linkForce } from "./linkForce";
import { manyBodyForce } from "./manyBodyForce";
import { MAP_CENTRE } from "./mapSpace";

const TICKS = 320;
// The grain at which a layout in slices can pause: a few milliseconds of ticks.
const TICKS_PER_SLICE = 8;
const COLLISION_GAP = 6;

/** A link between two node keys; `forca` says how strongly it pulls. The library replaces the keys by nodes. */
export interface LayoutLink {
  source: string;
  target: string;
  forca: number;
}

export interface ForceSettings<Node> {
  charge: number;
  key: (node: Node) => string;
  distance: (link: LayoutLink) => number;
  strength: (link: LayoutLink) => number;
}

/**
 * Moves the nodes in place under the four forces, a few ticks per slice: the simulation's own timer is stopped
 * and the caller runs the ticks (all at once, or a slice at a time with pauses), which land the nodes on the
 * same places either way. Every other setting is the library's default; the many-body, link and collision
 * forces are the library's own, worked over typed arrays (see manyBodyForce). Links must join existing keys.
 */
export function* forceLayoutInSlices<Node extends SimulationNodeDatum & { r: number }>(
  nodes: Node[],
  links: LayoutLink[],
  settings: ForceSettings<Node>,
): InSlices<void> {
  const simulation = forceSimulation(nodes)
    .stop()
    .force("carga", manyBodyForce<Node>(settings.charge))
    .force("ligacao", linkForce(links, settings.key, settings.distance, settings.strength))
    .force("centro", forceCenter<Node>(MAP_CENTRE.x, MAP_CENTRE.y))
    .force(
      "colisao",
      collideForce<Node>((node) => node.r + COLLISION_GAP),
    );
  for (let left = TICKS; left > 0; ) {
    const ticks = Math.min(TICKS_PER_SLICE, left);
    simulation.tick(ticks);
    left -= ticks;
    if (left > 0) yield;
  }
}

/** A uniformly random number in centre ± spread. */
export function around(centre: number, spread: number, random: () => number): number {
  return centre + (random() * 2 - 1) * spread;
}
