import type { SimulationNodeDatum } from "d3-force";
import { ForceNodeArrays, jiggle } from "./forceNodeArrays";

/** A link between the keys of two nodes. */
export interface KeyedLink {
  source: string;
  target: string;
}

/**
 * d3-force's forceLink with one iteration and its default split of each correction by the ends' link counts,
 * worked in d3's order over typed arrays: the same velocities without reading node objects link by link.
 */
export function linkForce<Node extends SimulationNodeDatum, Link extends KeyedLink>(
  links: readonly Link[],
  key: (node: Node) => string,
  distance: (link: Link) => number,
  strength: (link: Link) => number,
) {
  let nodes: Node[] = [];
  let random: () => number = Math.random;
  const arrays = new ForceNodeArrays();
  const sources = new Int32Array(links.length);
  const targets = new Int32Array(links.length);
  const bias = new Float64Array(links.length);
  const distances = Float64Array.from(links, (link) => distance(link));
  const strengths = Float64Array.from(links, (link) => strength(link));

  function force(alpha: number) {
    arrays.load(nodes);
    const { x: xs, y: ys, vx, vy } = arrays;
    for (let i = 0; i < links.length; i++) {
      const source = sources[i];
      const target = targets[i];
      let x = xs[target] + vx[target] - xs[source] - vx[source] || jiggle(random);
      let y = ys[target] + vy[target] - ys[source] - vy[source] || jiggle(random);
      let l = Math.sqrt(x * x + y * y);
      l = ((l - distances[i]) / l) * alpha * strengths[i];
      x *= l;
      y *= l;
      let b = bias[i];
      vx[target] -= x * b;
      vy[target] -= y * b;
      b = 1 - b;
      vx[source] += x * b;
      vy[source] += y * b;
    }
    arrays.storeVelocities(nodes);
  }
  force.initialize = (simulationNodes: Node[], simulationRandom: () => number) => {
    nodes = simulationNodes;
    random = simulationRandom;
    const indexOf = new Map(nodes.map((node, index) => [key(node), index]));
    const find = (nodeKey: string) => {
      const index = indexOf.get(nodeKey);
      if (index === undefined) throw new Error(`node not found: ${nodeKey}`);
      return index;
    };
    const count = new Float64Array(nodes.length);
    links.forEach((link, i) => {
      sources[i] = find(link.source);
      targets[i] = find(link.target);
      count[sources[i]]++;
      count[targets[i]]++;
    });
    links.forEach((_, i) => (bias[i] = count[sources[i]] / (count[sources[i]] + count[targets[i]])));
  };
  return force;
}
