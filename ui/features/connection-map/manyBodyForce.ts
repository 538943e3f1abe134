import type { SimulationNodeDatum } from "d3-force";
import { ForceNodeArrays, jiggle } from "./forceNodeArrays";
import { PointQuadtree } from "./PointQuadtree";

// d3-force's defaults.
const THETA2 = 0.81;
const DISTANCE_MIN2 = 1;

/**
 * d3-force's forceManyBody with one strength for every node and its default settings (Barnes–Hut, theta 0.9,
 * minimum distance 1, no maximum), summed in d3's order over a PointQuadtree: the same velocities without
 * d3's per-tick objects and per-cell callbacks, which made it the slowest part of a large layout.
 */
export function manyBodyForce<Node extends SimulationNodeDatum>(strength: number) {
  let nodes: Node[] = [];
  let random: () => number = Math.random;
  const arrays = new ForceNodeArrays();
  const tree = new PointQuadtree();
  // Four numbers per entry of the tree, side by side for the walk: its summed strength, where that strength
  // sits (x, y), and the squared distance beyond which it acts as one body.
  let bodies = new Float64Array(0);

  // Children after their cell in the list, so from the end every cell finds its children summed.
  function accumulate() {
    const { entryCount: count, entrySlot, entryEnd, entryBounds, next } = tree;
    const { x, y } = arrays;
    if (bodies.length < 4 * count) bodies = new Float64Array(8 * count);
    for (let k = count - 1; k >= 0; k--) {
      const w = entryBounds[4 * k + 2] - entryBounds[4 * k];
      bodies[4 * k + 3] = (w * w) / THETA2;
      const slot = entrySlot[k];
      if (slot < 0) {
        const head = -slot - 1;
        let sum = 0;
        for (let point = head; point >= 0; point = next[point]) sum += strength;
        bodies[4 * k] = sum;
        bodies[4 * k + 1] = x[head];
        bodies[4 * k + 2] = y[head];
        continue;
      }
      let sum = 0;
      let weight = 0;
      let sumX = 0;
      let sumY = 0;
      for (let child = k + 1; child < entryEnd[k]; child = entryEnd[child]) {
        const c = Math.abs(bodies[4 * child]);
        if (!c) continue;
        sum += bodies[4 * child];
        weight += c;
        sumX += c * bodies[4 * child + 1];
        sumY += c * bodies[4 * child + 2];
      }
      bodies[4 * k] = sum;
      bodies[4 * k + 1] = sumX / weight;
      bodies[4 * k + 2] = sumY / weight;
    }
  }

  function force(alpha: number) {
    const n = nodes.length;
    arrays.load(nodes);
    const { x: xs, y: ys, vx, vy } = arrays;
    tree.build(xs, ys, n);
    accumulate();
    const { entryCount: count, entrySlot, entryEnd, next } = tree;
    // Read from a local in the walk: the engine keeps a closure's reassigned variables out of registers.
    const cells = bodies;
    for (let node = 0; node < n; node++) {
      const nodeX = xs[node];
      const nodeY = ys[node];
      // Summed here and stored once: the same additions in the same order as into the array.
      let nodeVx = vx[node];
      let nodeVy = vy[node];
      let k = 0;
      while (k < count) {
        const body = 4 * k;
        const quadValue = cells[body];
        if (!quadValue) {
          k = entryEnd[k];
          continue;
        }
        let x = cells[body + 1] - nodeX;
        let y = cells[body + 2] - nodeY;
        let l = x * x + y * y;
        if (cells[body + 3] < l) {
          if (x === 0) (x = jiggle(random)), (l += x * x);
          if (y === 0) (y = jiggle(random)), (l += y * y);
          if (l < DISTANCE_MIN2) l = Math.sqrt(DISTANCE_MIN2 * l);
          nodeVx += (x * quadValue * alpha) / l;
          nodeVy += (y * quadValue * alpha) / l;
          k = entryEnd[k];
          continue;
        }
        const slot = entrySlot[k++];
        if (slot > 0) continue;
        const head = -slot - 1;
        if (head !== node || next[head] >= 0) {
          if (x === 0) (x = jiggle(random)), (l += x * x);
          if (y === 0) (y = jiggle(random)), (l += y * y);
          if (l < DISTANCE_MIN2) l = Math.sqrt(DISTANCE_MIN2 * l);
        }
        for (let point = head; point >= 0; point = next[point]) {
          if (point === node) continue;
          const w = (strength * alpha) / l;
          nodeVx += x * w;
          nodeVy += y * w;
        }
      }
      vx[node] = nodeVx;
      vy[node] = nodeVy;
    }
    arrays.storeVelocities(nodes);
  }
  force.initialize = (simulationNodes: Node[], simulationRandom: () => number) => {
    nodes = simulationNodes;
    random = simulationRandom;
  };
  return force;
}
