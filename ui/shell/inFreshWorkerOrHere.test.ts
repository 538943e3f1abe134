import { afterEach, describe, expect, it, vi } from "vitest";
import { buildConnectionGraph } from "../features/connection-graph/buildConnectionGraph";
import { webLayoutJob } from "../features/connection-map/mapLayoutJob";
import { layOutMap } from "../features/connection-map/mapLayouts";
import { renderConnectionMapPng } from "../features/connection-map/renderConnectionMapPng";
import { renderCoverPng } from "../features/publishing/cover/renderCoverPng";
import { saveBook } from "../features/publishing/export/writeBook";
import { defaultPublishSettings } from "../features/publishing/model/defaultPublishSettings";
import { fnv1aHex } from "../features/snapshots/fnv1aHex";
import { endSnapshotDataWorker } from "../features/snapshots/hashedSnapshotData";
import { buildSnapshotPayload, snapshotPayloadText } from "../features/snapshots/snapshotPayload";
import { prepareVersionSnapshot } from "../features/snapshots/withVersionSnapshot";
import { testEntity, testUniverse } from "../features/universe/testUniverse";
import { answeringWorker } from "../frame/testWorkers";
import { fakeHost, jsonReply, type RecordedCall } from "../host/hostTestDouble";

afterEach(() => {
  endSnapshotDataWorker();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

const world = () =>
  testUniverse({
    entities: [
      testEntity("ana", "Ana", { relations: [{ id: "r1", targetEntityId: "bento", label: "conhece" }] }),
      testEntity("bento", "Bento"),
    ],
  });

class WorkerThatCannotStart {
  constructor() {
    throw new Error("refused by the policy");
  }
}

// Each work, and what it gives when done on the page's thread here (jsdom draws nothing).
const WORKS: [string, () => Promise<unknown>, (result: unknown) => void][] = [
  ["the cover", () => renderCoverPng(world()), (png) => expect(png).toBeNull()],
  ["the map's picture", () => renderConnectionMapPng(world()), (png) => expect(png).toBeNull()],
  [
    "the map's layout",
    () => {
      const universe = world();
      return layOutMap(universe, "world", () => webLayoutJob(buildConnectionGraph(universe), "world", undefined));
    },
    (layout) => expect(layout).toMatchObject({ kind: "web" }),
  ],
  [
    "the book",
    async () => {
      const calls = fakeHost(() => jsonReply(null));
      const job = { universe: world(), settings: defaultPublishSettings(), version: "1", now: new Date(), locale: "pt" } as const;
      await saveBook({ ...job, kind: "markdownGlossary" }, "/livros/glossario.md");
      return calls;
    },
    (calls) => expect(new TextDecoder().decode((calls as RecordedCall[])[0].body)).toMatch(/^# /),
  ],
  [
    "the version snapshot",
    () => prepareVersionSnapshot(world()),
    (prepared) => expect(prepared).toMatchObject({ contentHash: fnv1aHex(snapshotPayloadText(buildSnapshotPayload(world()))) }),
  ],
];

// The console is told once for the page's life: the quiet case runs first.
describe.each(WORKS)("%s", (_name, work, expectDoneHere) => {
  it("says nothing when its worker answers", async () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    vi.stubGlobal("Worker", answeringWorker(() => ({ kind: "web", nodes: [] })).Worker);
    await work();
    expect(warn).not.toHaveBeenCalled();
  });

  it("is done on the page's thread when its worker cannot do it, and the console says so once", async () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    vi.stubGlobal("Worker", answeringWorker(() => null).Worker);
    expectDoneHere(await work());
    vi.stubGlobal("Worker", WorkerThatCannotStart);
    expectDoneHere(await work());
    expect(warn).toHaveBeenCalledTimes(1);
    expect(warn.mock.calls[0]).toEqual([expect.stringMatching(/na página, sem worker/)]);
  });
});
