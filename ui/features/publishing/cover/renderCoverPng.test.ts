import { afterEach, describe, expect, it, vi } from "vitest";
import { answeringWorker } from "../../../frame/testWorkers";
import { testUniverse } from "../../universe/testUniverse";
import type { CoverPictureRequest } from "./drawCoverPicture";
import { renderCoverPng } from "./renderCoverPng";

afterEach(() => vi.unstubAllGlobals());

describe("renderCoverPng", () => {
  it("has the cover painted and encoded in a worker, handed each layer with its text, and answers its bytes", async () => {
    const workers = answeringWorker(() => new Uint8Array([137, 80, 78, 71]).buffer);
    vi.stubGlobal("Worker", workers.Worker);
    const universe = testUniverse({ name: "Atlas", metadata: { author: "Ana Lima" } });
    expect(await renderCoverPng(universe)).toEqual(new Uint8Array([137, 80, 78, 71]));
    const [request] = workers.asked as CoverPictureRequest[];
    expect(request).toMatchObject({ width: 1600, height: 2128, ratio: 1.33 });
    expect(Object.fromEntries(request.layers.map(({ layer, text }) => [layer.id, text]))).toMatchObject({
      title: "Atlas",
      author: "Ana Lima",
    });
  });
});
