import type { SimulationNodeDatum } from "d3-force";

/**
 * The simulation's positions and velocities copied into typed arrays for one force's pass, and the velocities
 * written back after it; the force's arithmetic on them is what it would do on the node objects.
 */
export class ForceNodeArrays {
  x = new Float64Array(0);
  y = new Float64Array(0);
  vx = new Float64Array(0);
  vy = new Float64Array(0);

  load(nodes: readonly SimulationNodeDatum[]): void {
    const n = nodes.length;
    if (this.x.length < n) [this.x, this.y, this.vx, this.vy] = [0, 0, 0, 0].map(() => new Float64Array(n));
    for (let i = 0; i < n; i++) {
      const node = nodes[i];
      this.x[i] = node.x!;
      this.y[i] = node.y!;
      this.vx[i] = node.vx!;
      this.vy[i] = node.vy!;
    }
  }

  storeVelocities(nodes: SimulationNodeDatum[]): void {
    for (let i = 0; i < nodes.length; i++) {
      nodes[i].vx = this.vx[i];
      nodes[i].vy = this.vy[i];
    }
  }
}

/** d3-force's nudge for coincident nodes, drawn from the simulation's own generator. */
export const jiggle = (random: () => number) => (random() - 0.5) * 1e-6;
