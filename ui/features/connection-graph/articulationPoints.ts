import type { Adjacency } from "./ConnectionGraph";

interface Visit {
  discovery: number;
  low: number;
  parent: string | null;
}

/** The cut vertices of an adjacency, in the order they are found: an iterative depth-first search. */
export function articulationPoints(adjacency: Adjacency): string[] {
  const visits = new Map<string, Visit>();
  const found = new Set<string>();
  let counter = 0;
  for (const root of adjacency.keys()) {
    if (visits.has(root)) continue;
    visits.set(root, { discovery: counter, low: counter, parent: null });
    counter += 1;
    let rootChildren = 0;
    const stack: [string, Iterator<string>][] = [[root, neighboursOf(adjacency, root)]];
    while (stack.length > 0) {
      const [vertex, neighbours] = stack[stack.length - 1];
      const visit = visits.get(vertex)!;
      const next = neighbours.next();
      if (next.done) {
        stack.pop();
        if (visit.parent === null) continue;
        const parentVisit = visits.get(visit.parent)!;
        parentVisit.low = Math.min(parentVisit.low, visit.low);
        if (parentVisit.parent !== null && visit.low >= parentVisit.discovery) found.add(visit.parent);
        continue;
      }
      const neighbour = next.value;
      const neighbourVisit = visits.get(neighbour);
      if (neighbourVisit !== undefined) {
        if (neighbour !== visit.parent) visit.low = Math.min(visit.low, neighbourVisit.discovery);
        continue;
      }
      if (vertex === root) rootChildren += 1;
      visits.set(neighbour, { discovery: counter, low: counter, parent: vertex });
      counter += 1;
      stack.push([neighbour, neighboursOf(adjacency, neighbour)]);
    }
    if (rootChildren > 1) found.add(root);
  }
  return [...found];
}

function neighboursOf(adjacency: Adjacency, vertex: string): Iterator<string> {
  return (adjacency.get(vertex) ?? new Set<string>()).values();
}
