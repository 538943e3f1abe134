import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { LocaleStore } from "../i18n";
import { showErrorBox } from "./showErrorBox";

const host = vi.hoisted(() => ({ message: vi.fn() }));
vi.mock("../host", () => ({ dialogService: { message: host.message } }));

beforeEach(() => {
  host.message.mockReset().mockResolvedValue(undefined);
  vi.spyOn(console, "error").mockImplementation(() => undefined);
});

afterEach(() => {
  LocaleStore.getState().setLocale("pt");
  vi.restoreAllMocks();
});

describe("showErrorBox", () => {
  it.each([
    [
      "a host rejection, as the host's text alone",
      "permissão negada: /tmp/x.fabulano",
      "Não foi possível salvar: permissão negada: /tmp/x.fabulano",
    ],
    [
      "a front-end error, as its kind and message",
      new TypeError("x is undefined"),
      "Não foi possível salvar: TypeError: x is undefined",
    ],
  ])("shows %s after the context", async (_, error, text) => {
    await showErrorBox("Não foi possível salvar", error);
    expect(host.message).toHaveBeenCalledWith(text, { title: "Erro", kind: "error" });
    expect(console.error).toHaveBeenCalledWith("Não foi possível salvar", error);
  });

  it("titles the box in the language of the moment", async () => {
    LocaleStore.getState().setLocale("en");
    await showErrorBox("Could not export", "disk full");
    expect(host.message).toHaveBeenCalledWith("Could not export: disk full", { title: "Error", kind: "error" });
  });

  it("resolves only when the box has been closed", async () => {
    let close!: () => void;
    host.message.mockReturnValue(new Promise<void>((resolve) => (close = resolve)));
    let done = false;
    const shown = showErrorBox("Não foi possível abrir o arquivo", "x").then(() => (done = true));
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(done).toBe(false);
    close();
    await shown;
    expect(done).toBe(true);
  });

  it("resolves when the box cannot be shown, leaving the console line", async () => {
    host.message.mockRejectedValue("no window");
    await expect(showErrorBox("Não foi possível exportar", "disk full")).resolves.toBeUndefined();
    expect(console.error).toHaveBeenCalledWith("Não foi possível exportar", "disk full");
  });
});
