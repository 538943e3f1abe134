/**
 * The quadtree d3-quadtree builds over a list of points, held in typed arrays that are filled again for each
 * tick instead of allocating thousands of small objects. Its extent, its cells and the order of coincident
 * points are those d3-quadtree gives for the same points, so that a force walking it in d3's order sums the
 * same numbers in the same order and lands on the same positions.
 *
 * A slot (the root, or a child of a cell) holds 0 when empty, cell + 1 for a cell, and −(point + 1) for a leaf,
 * whose other coincident points follow through `next` (the latest added first, as d3 chains them).
 */
export class PointQuadtree {
  root = 0;
  /** The root's extent: x0, y0, x1, y1. */
  readonly extent = new Float64Array(4);
  cellCount = 0;
  /** Four child slots per cell, in d3's quadrant order (top left, top right, bottom left, bottom right). */
  children = new Int32Array(0);
  /** Per point: the next coincident point of its leaf, or −1. */
  next = new Int32Array(0);
  entryCount = 0;
  /** Per entry of `list`: its slot, the entry after its subtree, and four bounds (x0, y0, x1, y1). */
  entrySlot = new Int32Array(0);
  entryEnd = new Int32Array(0);
  entryBounds = new Float64Array(0);
  private stack = new Int32Array(0);
  private stackBounds = new Float64Array(0);
  // The bounds of the cell an add is in: plain fields, which the engine reads and writes faster than an array's.
  private cellX0 = 0;
  private cellY0 = 0;
  private cellX1 = 0;
  private cellY1 = 0;

  /** Fills the tree with points 0 … n − 1 at (xs[i], ys[i]), every one a finite number, and lists it. */
  build(xs: Float64Array, ys: Float64Array, n: number): void {
    this.root = 0;
    this.cellCount = 0;
    this.entryCount = 0;
    if (this.next.length < n) this.next = new Int32Array(n);
    if (n === 0) return;
    let minX = Infinity;
    let minY = Infinity;
    let maxX = -Infinity;
    let maxY = -Infinity;
    for (let i = 0; i < n; i++) {
      const x = xs[i];
      const y = ys[i];
      if (x < minX) minX = x;
      if (x > maxX) maxX = x;
      if (y < minY) minY = y;
      if (y > maxY) maxY = y;
    }
    // d3's cover: an integer corner, the side doubled from 1 until the far corner falls inside.
    const x0 = Math.floor(minX);
    const y0 = Math.floor(minY);
    let side = 1;
    while (maxX >= x0 + side || maxY >= y0 + side) side *= 2;
    this.extent.set([x0, y0, x0 + side, y0 + side]);
    for (let i = 0; i < n; i++) this.add(xs, ys, i);
    this.list();
  }

  /**
   * Lists every slot once in d3's visit order (the root first, then each cell's children from the first
   * quadrant to the last, depth first) with its bounds, after `build`. `entryEnd[k]` is the entry after k's
   * whole subtree, so a walk that does not enter entry k goes on at `entryEnd[k]`; a cell's children are the
   * entries k + 1, then each one's end, up to k's end.
   */
  private list(): void {
    const slots = this.cellCount + this.next.length;
    if (this.entrySlot.length < slots) {
      this.entrySlot = new Int32Array(2 * slots);
      this.entryEnd = new Int32Array(2 * slots);
      this.entryBounds = new Float64Array(8 * slots);
      this.stack = new Int32Array(2 * slots);
      this.stackBounds = new Float64Array(8 * slots);
    }
    const { children, entrySlot, entryEnd, entryBounds, stack, stackBounds } = this;
    stack[0] = this.root;
    stackBounds.set(this.extent, 0);
    let top = 1;
    let count = 0;
    while (top > 0) {
      top--;
      const slot = stack[top];
      const x0 = stackBounds[4 * top];
      const y0 = stackBounds[4 * top + 1];
      const x1 = stackBounds[4 * top + 2];
      const y1 = stackBounds[4 * top + 3];
      entrySlot[count] = slot;
      entryBounds[4 * count] = x0;
      entryBounds[4 * count + 1] = y0;
      entryBounds[4 * count + 2] = x1;
      entryBounds[4 * count + 3] = y1;
      count++;
      if (slot < 0) continue;
      const cell = slot - 1;
      const xm = (x0 + x1) / 2;
      const ym = (y0 + y1) / 2;
      for (let quadrant = 3; quadrant >= 0; quadrant--) {
        const child = children[4 * cell + quadrant];
        if (child === 0) continue;
        stack[top] = child;
        stackBounds[4 * top] = quadrant & 1 ? xm : x0;
        stackBounds[4 * top + 1] = quadrant & 2 ? ym : y0;
        stackBounds[4 * top + 2] = quadrant & 1 ? x1 : xm;
        stackBounds[4 * top + 3] = quadrant & 2 ? y1 : ym;
        top++;
      }
    }
    this.entryCount = count;
    for (let k = count - 1; k >= 0; k--) {
      let end = k + 1;
      const slot = entrySlot[k];
      if (slot > 0)
        for (let quadrant = 0; quadrant < 4; quadrant++) if (children[4 * (slot - 1) + quadrant] !== 0) end = entryEnd[end];
      entryEnd[k] = end;
    }
  }

  // d3-quadtree's add, step for step.
  private add(xs: Float64Array, ys: Float64Array, point: number): void {
    const x = xs[point];
    const y = ys[point];
    const leaf = -(point + 1);
    this.next[point] = -1;
    if (this.root === 0) {
      this.root = leaf;
      return;
    }
    const extent = this.extent;
    this.cellX0 = extent[0];
    this.cellY0 = extent[1];
    this.cellX1 = extent[2];
    this.cellY1 = extent[3];
    let parent = -1;
    let quadrant = 0;
    let slot = this.root;
    while (slot > 0) {
      parent = slot - 1;
      quadrant = this.narrowToQuadrant(x, y);
      slot = this.children[4 * parent + quadrant];
      if (slot === 0) {
        this.children[4 * parent + quadrant] = leaf;
        return;
      }
    }
    const other = -slot - 1;
    const xp = xs[other];
    const yp = ys[other];
    if (x === xp && y === yp) {
      this.next[point] = other;
      this.setSlot(parent, quadrant, leaf);
      return;
    }
    // Split until the two points part.
    let otherQuadrant: number;
    for (;;) {
      const split = this.newCell();
      this.setSlot(parent, quadrant, split + 1);
      parent = split;
      otherQuadrant = this.quadrantIn(xp, yp);
      quadrant = this.narrowToQuadrant(x, y);
      if (quadrant !== otherQuadrant) break;
    }
    this.children[4 * parent + otherQuadrant] = slot;
    this.children[4 * parent + quadrant] = leaf;
  }

  // The quadrant of the add's cell that holds (x, y): 0 top left, 1 top right, 2 bottom left, 3 bottom right.
  private quadrantIn(x: number, y: number): number {
    return (y >= (this.cellY0 + this.cellY1) / 2 ? 2 : 0) | (x >= (this.cellX0 + this.cellX1) / 2 ? 1 : 0);
  }

  // Narrows the add's cell to its quadrant that holds (x, y), halving it as d3-quadtree does; answers that quadrant.
  private narrowToQuadrant(x: number, y: number): number {
    const xm = (this.cellX0 + this.cellX1) / 2;
    const ym = (this.cellY0 + this.cellY1) / 2;
    const right = x >= xm;
    const bottom = y >= ym;
    if (right) this.cellX0 = xm;
    else this.cellX1 = xm;
    if (bottom) this.cellY0 = ym;
    else this.cellY1 = ym;
    return (bottom ? 2 : 0) | (right ? 1 : 0);
  }

  private setSlot(parent: number, quadrant: number, value: number): void {
    if (parent < 0) this.root = value;
    else this.children[4 * parent + quadrant] = value;
  }

  private newCell(): number {
    const cell = this.cellCount++;
    if (this.children.length < 4 * this.cellCount) {
      const grown = new Int32Array(Math.max(64, 8 * this.cellCount));
      grown.set(this.children.subarray(0, 4 * cell));
      this.children = grown;
    }
    this.children.fill(0, 4 * cell, 4 * cell + 4);
    return cell;
  }
}
