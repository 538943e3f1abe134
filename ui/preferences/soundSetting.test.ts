import { act, cleanup, renderHook, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { fakePreferencesHost as host } from "./fakePreferencesHost";
import { soundSetting } from "./soundSetting";

vi.mock("../host", async () => ({
  keyValueStore: (await import("./fakePreferencesHost")).fakePreferencesHost.keyValueStore,
}));

beforeEach(() => {
  vi.spyOn(console, "warn").mockImplementation(() => undefined);
});

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

describe("soundSetting", () => {
  it("takes a stored false once read, and a toggle stores true", async () => {
    host.reset({ soundEnabled: false });
    const { result } = renderHook(() => soundSetting());
    expect(result.current.enabled).toBe(true);
    await waitFor(() => expect(result.current.enabled).toBe(false));
    act(() => result.current.toggleSound());
    expect(result.current.enabled).toBe(true);
    await waitFor(() => expect(host.onDisk().soundEnabled).toBe(true));
  });

  it.each([
    ["read", "get", "Não foi possível carregar a preferência de som:"],
    ["stored", "save", "Não foi possível salvar a preferência de som:"],
  ] as const)("warns when the choice cannot be %s, keeping the value in force", async (_, operation, warning) => {
    host.reset();
    host.fail(operation);
    const { result } = renderHook(() => soundSetting());
    if (operation === "save") act(() => result.current.toggleSound());
    await waitFor(() => expect(console.warn).toHaveBeenCalledWith(warning, `${operation} failed`));
    expect(result.current.enabled).toBe(operation === "get");
  });
});
