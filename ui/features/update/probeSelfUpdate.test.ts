import { beforeEach, describe, expect, it, vi } from "vitest";
import { probeSelfUpdate } from "./probeSelfUpdate";

const host = vi.hoisted(() => ({
  canSelfUpdate: vi.fn<() => Promise<boolean>>(),
  check: vi.fn<() => Promise<unknown>>(),
}));
vi.mock("../../host", () => ({
  invokeHostCommand: (name: string) => (name === "can_self_update" ? host.canSelfUpdate() : Promise.reject("unknown")),
  updaterService: { check: host.check },
}));

const PACKAGE = { id: 3, version: "2.0.0", currentVersion: "1.9.0" };

beforeEach(() => {
  host.canSelfUpdate.mockReset().mockResolvedValue(true);
  host.check.mockReset().mockResolvedValue(PACKAGE);
});

describe("probeSelfUpdate", () => {
  it("offers the package the updater found", async () => {
    expect(await probeSelfUpdate("2.0.0")).toEqual(PACKAGE);
  });

  it("does not ask the updater when the installation cannot update itself", async () => {
    host.canSelfUpdate.mockResolvedValue(false);
    expect(await probeSelfUpdate("2.0.0")).toBeNull();
    expect(host.check).not.toHaveBeenCalled();
  });

  it.each([
    ["no package is offered", () => host.check.mockResolvedValue(null)],
    ["the updater fails", () => host.check.mockRejectedValue("no update endpoint answered")],
    ["the host command fails", () => host.canSelfUpdate.mockRejectedValue("Command can_self_update not found")],
    [
      "the package is of another version than the one announced",
      () => host.check.mockResolvedValue({ ...PACKAGE, version: "2.0.1" }),
    ],
  ])("offers nothing when %s", async (_, setUp) => {
    setUp();
    expect(await probeSelfUpdate("2.0.0")).toBeNull();
  });
});
