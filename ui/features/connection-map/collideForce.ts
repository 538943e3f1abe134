import type { SimulationNodeDatum } from "d3-force";
import { ForceNodeArrays, jiggle } from "./forceNodeArrays";
import { PointQuadtree } from "./PointQuadtree";

/**
 * d3-force's forceCollide with its default strength 1 and one iteration, worked in d3's order over a
 * PointQuadtree of the positions the nodes are heading for: the same velocities without d3's per-tick
 * objects and per-cell callbacks.
 */
export function collideForce<Node extends SimulationNodeDatum>(radius: (node: Node) => number) {
  let nodes: Node[] = [];
  let random: () => number = Math.random;
  let radii = new Float64Array(0);
  const arrays = new ForceNodeArrays();
  const tree = new PointQuadtree();
  let headingX = new Float64Array(0);
  let headingY = new Float64Array(0);
  // Per entry of the tree: the largest radius under it.
  let entryRadius = new Float64Array(0);

  function prepare() {
    const { entryCount: count, entrySlot, entryEnd } = tree;
    if (entryRadius.length < count) entryRadius = new Float64Array(2 * count);
    for (let k = count - 1; k >= 0; k--) {
      const slot = entrySlot[k];
      if (slot < 0) {
        entryRadius[k] = radii[-slot - 1];
        continue;
      }
      let largest = 0;
      for (let child = k + 1; child < entryEnd[k]; child = entryEnd[child]) {
        if (entryRadius[child] > largest) largest = entryRadius[child];
      }
      entryRadius[k] = largest;
    }
  }

  function force() {
    const n = nodes.length;
    arrays.load(nodes);
    const { x: xs, y: ys, vx, vy } = arrays;
    if (headingX.length < n) [headingX, headingY] = [new Float64Array(n), new Float64Array(n)];
    for (let i = 0; i < n; i++) {
      headingX[i] = xs[i] + vx[i];
      headingY[i] = ys[i] + vy[i];
    }
    tree.build(headingX, headingY, n);
    prepare();
    const { entryCount: count, entrySlot, entryEnd, entryBounds } = tree;
    // Read from locals in the walk: the engine keeps a closure's reassigned variables out of registers.
    const largestRadius = entryRadius;
    const nodeRadii = radii;
    for (let node = 0; node < n; node++) {
      const ri = nodeRadii[node];
      const ri2 = ri * ri;
      const xi = xs[node] + vx[node];
      const yi = ys[node] + vy[node];
      // Summed here and stored once: no other node's push reads this node's velocity.
      let nodeVx = vx[node];
      let nodeVy = vy[node];
      let k = 0;
      while (k < count) {
        let rj = largestRadius[k];
        let r = ri + rj;
        const slot = entrySlot[k];
        if (slot > 0) {
          const b = 4 * k;
          const apart =
            entryBounds[b] > xi + r || entryBounds[b + 2] < xi - r || entryBounds[b + 1] > yi + r || entryBounds[b + 3] < yi - r;
          k = apart ? entryEnd[k] : k + 1;
          continue;
        }
        k++;
        // As in d3, only the first of coincident points pushes.
        const other = -slot - 1;
        if (other <= node) continue;
        let x = xi - xs[other] - vx[other];
        let y = yi - ys[other] - vy[other];
        let l = x * x + y * y;
        if (l >= r * r) continue;
        if (x === 0) (x = jiggle(random)), (l += x * x);
        if (y === 0) (y = jiggle(random)), (l += y * y);
        l = (r - (l = Math.sqrt(l))) / l;
        nodeVx += (x *= l) * (r = (rj *= rj) / (ri2 + rj));
        nodeVy += (y *= l) * r;
        vx[other] -= x * (r = 1 - r);
        vy[other] -= y * r;
      }
      vx[node] = nodeVx;
      vy[node] = nodeVy;
    }
    arrays.storeVelocities(nodes);
  }
  force.initialize = (simulationNodes: Node[], simulationRandom: () => number) => {
    nodes = simulationNodes;
    random = simulationRandom;
    radii = Float64Array.from(nodes, (each) => radius(each));
  };
  return force;
}
