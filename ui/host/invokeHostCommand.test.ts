import { afterEach, describe, expect, it, vi } from "vitest";

import { argumentsOf, fakeHost, jsonReply } from "./hostTestDouble";
import { invokeHostCommand } from "./invokeHostCommand";

afterEach(() => vi.unstubAllGlobals());

describe("invokeHostCommand", () => {
  it("turns a builder's byte array into bytes", async () => {
    const calls = fakeHost(() => jsonReply([80, 75, 3, 4]));
    const zip = await invokeHostCommand("build_zip", { entries: [] });
    expect(zip).toBeInstanceOf(Uint8Array);
    expect([...zip]).toEqual([80, 75, 3, 4]);
    expect(calls[0].name).toBe("build_zip");
    expect(argumentsOf(calls[0])).toEqual({ entries: [] });
  });

  it("asks the host for a builder's bytes raw and takes them as they come", async () => {
    const calls = fakeHost(() => ({ contentType: "application/octet-stream", body: new Uint8Array([37, 80, 68, 70]) }));
    for (const name of ["build_pdf", "export_epub", "build_zip"] as const) {
      const file = await invokeHostCommand(name, { spec: {}, entries: [] } as never);
      expect([...file]).toEqual([37, 80, 68, 70]);
    }
    expect(calls.map((call) => call.headers.get("Accept"))).toEqual(Array(3).fill("application/octet-stream"));
  });

  it("passes other answers through", async () => {
    fakeHost((call) => jsonReply(call.name === "take_pending_file" ? "mundo.fabulano" : false));
    expect(await invokeHostCommand("take_pending_file")).toBe("mundo.fabulano");
    expect(await invokeHostCommand("can_self_update")).toBe(false);
  });

  it("rejects with a builder's text unchanged", async () => {
    fakeHost(() => jsonReply("página sem dimensão", 400));
    await expect(invokeHostCommand("build_pdf", { spec: {} })).rejects.toBe("página sem dimensão");
  });
});
