import { act, cleanup, renderHook, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { fakePreferencesHost as host } from "./fakePreferencesHost";
import { themeSetting } from "./themeSetting";

vi.mock("../host", async () => ({
  keyValueStore: (await import("./fakePreferencesHost")).fakePreferencesHost.keyValueStore,
}));

const rootMark = () => document.documentElement.dataset.theme;
const settle = () => act(() => new Promise((resolve) => setTimeout(resolve, 10)));

beforeEach(() => {
  host.reset();
  delete document.documentElement.dataset.theme;
  vi.spyOn(console, "warn").mockImplementation(() => undefined);
});

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

describe("themeSetting", () => {
  it.each([
    ["nothing", {}, "light"],
    ["dark", { themePreference: "dark" }, "dark"],
    ["an unknown theme", { themePreference: "blue" }, "light"],
  ])("with %s stored, leaves the root unmarked until read, then marks it", async (_, stored, expected) => {
    host.reset(stored);
    const { result } = renderHook(() => themeSetting());
    expect(rootMark()).toBeUndefined();
    await waitFor(() => {
      expect(rootMark()).toBe(expected);
      expect(result.current.preference).toBe(expected);
    });
    expect(result.current.isDark).toBe(expected === "dark");
  });

  it("toggles the mark at once and stores the new theme", async () => {
    host.reset({ themePreference: "dark" });
    const { result } = renderHook(() => themeSetting());
    await waitFor(() => expect(result.current.isDark).toBe(true));
    act(() => result.current.toggleTheme());
    expect(rootMark()).toBe("light");
    expect(result.current.isDark).toBe(false);
    await waitFor(() => expect(host.onDisk().themePreference).toBe("light"));
  });

  it("leaves the root unmarked when the theme cannot be read, and a toggle then goes dark", async () => {
    host.fail("get");
    const { result } = renderHook(() => themeSetting());
    await waitFor(() =>
      expect(console.warn).toHaveBeenCalledWith("Não foi possível carregar a preferência de tema:", "get failed"),
    );
    expect(rootMark()).toBeUndefined();
    expect(result.current.isDark).toBe(false);
    host.reset();
    act(() => result.current.toggleTheme());
    expect(rootMark()).toBe("dark");
    await waitFor(() => expect(host.onDisk().themePreference).toBe("dark"));
  });

  it("keeps the toggled theme when it cannot be stored", async () => {
    const { result } = renderHook(() => themeSetting());
    await settle();
    host.fail("save");
    act(() => result.current.toggleTheme());
    await waitFor(() => expect(console.warn).toHaveBeenCalledWith("Não foi possível salvar o tema:", "save failed"));
    expect(rootMark()).toBe("dark");
  });

  it("keeps a toggle made before the stored theme arrived", async () => {
    host.reset({ themePreference: "light" });
    const { result } = renderHook(() => themeSetting());
    act(() => result.current.toggleTheme());
    await settle();
    expect(rootMark()).toBe("dark");
    expect(result.current.isDark).toBe(true);
  });
});
