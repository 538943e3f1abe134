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
  // Per entry of the tree: its summed strength, where that strength sits, and the squared distance beyond
  // which it acts as one body.
  let value = new Float64Array(0);
  let centreX = new Float64Array(0);
  let centreY = new Float64Array(0);
  let reach = new Float64Array(0);

  // Children after their cell in the list, so from the end every cell finds its children summed.
  function accumulate() {
    const { entryCount: count, entrySlot, entryEnd, entryBounds, next } = tree;
    const { x, y } = arrays;
    if (value.length < count) [value, centreX, centreY, reach] = [0, 0, 0, 0].map(() => new Float64Array(2 * count));
    for (let k = count - 1; k >= 0; k--) {
      const w = entryBounds[4 * k + 2] - entryBounds[4 * k];
      reach[k] = (w * w) / THETA2;
      const slot = entrySlot[k];
      if (slot < 0) {
        const head = -slot - 1;
        let sum = 0;
        for (let point = head; point >= 0; point = next[point]) sum += strength;
        value[k] = sum;
        centreX[k] = x[head];
        centreY[k] = y[head];
        continue;
      }
      let sum = 0;
      let weight = 0;
      let sumX = 0;
      let sumY = 0;
      for (let child = k + 1; child < entryEnd[k]; child = entryEnd[child]) {
        const c = Math.abs(value[child]);
        if (!c) continue;
        sum += value[child];
        weight += c;
        sumX += c * centreX[child];
        sumY += c * centreY[child];
      }
      centreX[k] = sumX / weight;
      centreY[k] = sumY / weight;
      value[k] = sum;
    }
  }

  function force(alpha: number) {
    const n = nodes.length;
    arrays.load(nodes);
    const { x: xs, y: ys, vx, vy } = arrays;
    tree.build(xs, ys, n);
    accumulate();
    const { entryCount: count, entrySlot, entryEnd, next } = tree;
    for (let node = 0; node < n; node++) {
      const nodeX = xs[node];
      const nodeY = ys[node];
      let k = 0;
      while (k < count) {
        const quadValue = value[k];
        if (!quadValue) {
          k = entryEnd[k];
          continue;
        }
        let x = centreX[k] - nodeX;
        let y = centreY[k] - nodeY;
        let l = x * x + y * y;
        if (reach[k] < l) {
          if (x === 0) (x = jiggle(random)), (l += x * x);
          if (y === 0) (y = jiggle(random)), (l += y * y);
          if (l < DISTANCE_MIN2) l = Math.sqrt(DISTANCE_MIN2 * l);
          vx[node] += (x * quadValue * alpha) / l;
          vy[node] += (y * quadValue * alpha) / l;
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
          vx[node] += x * w;
          vy[node] += y * w;
        }
      }
    }
    arrays.storeVelocities(nodes);
  }
  force.initialize = (simulationNodes: Node[], simulationRandom: () => number) => {
    nodes = simulationNodes;
    random = simulationRandom;
  };
  return force;
}
