import { afterEach, describe, expect, it, vi } from "vitest";
import { answeringWorker } from "../../frame/testWorkers";
import { buildConnectionGraph } from "../connection-graph/buildConnectionGraph";
import { testEntity, testUniverse } from "../universe/testUniverse";
import type { MapPictureRequest } from "./drawConnectionMap";
import { webLayoutJob } from "./mapLayoutJob";
import { laidOutMap, mapLayoutKey } from "./mapLayouts";
import { renderConnectionMapPng } from "./renderConnectionMapPng";

afterEach(() => vi.unstubAllGlobals());

const world = () =>
  testUniverse({
    entities: [
      testEntity("ana", "Ana", { relations: [{ id: "r1", targetEntityId: "bento", label: "conhece" }] }),
      testEntity("bento", "Bento"),
    ],
  });

describe("renderConnectionMapPng", () => {
  it("has the picture drawn in a worker, reusing the world layout the map keeps for that universe", async () => {
    const universe = world();
    const graph = buildConnectionGraph(universe);
    // Laid out as the page lays out the world with every line, here on the page as without workers.
    const key = mapLayoutKey({ mode: "world", focusId: undefined, depth: 1, coMentions: true, hidden: new Set() });
    const kept = laidOutMap(universe, key, () => webLayoutJob(graph, "world", undefined));
    const workers = answeringWorker(() => new Uint8Array([137, 80, 78, 71]).buffer);
    vi.stubGlobal("Worker", workers.Worker);

    expect(await renderConnectionMapPng(universe)).toEqual(new Uint8Array([137, 80, 78, 71]));
    const [request] = workers.asked as MapPictureRequest[];
    expect(request.graph).toEqual(graph);
    expect(request.nodes).toBe(kept?.kind === "web" ? kept.nodes : null);

    await renderConnectionMapPng(world());
    expect((workers.asked[1] as MapPictureRequest).nodes).toBeUndefined();
  });
});
