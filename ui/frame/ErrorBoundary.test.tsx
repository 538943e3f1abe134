import { cleanup, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ErrorBoundary } from "./ErrorBoundary";
import { setErrorScreenAutosave } from "./errorScreenAutosave";

function Broken(): never {
  throw new RangeError("chapters is not iterable");
}

beforeEach(() => {
  vi.spyOn(console, "error").mockImplementation(() => undefined);
});

afterEach(() => {
  cleanup();
  setErrorScreenAutosave(() => Promise.resolve());
  vi.restoreAllMocks();
});

describe("ErrorBoundary", () => {
  it("draws its children while nothing fails", () => {
    render(
      <ErrorBoundary>
        <p>shell</p>
      </ErrorBoundary>,
    );
    expect(screen.getByText("shell")).toBeTruthy();
  });

  it("writes the autosave copy and replaces the interface with the error screen", () => {
    const writeAutosave = vi.fn(() => Promise.resolve());
    setErrorScreenAutosave(writeAutosave);
    render(
      <ErrorBoundary>
        <p>shell</p>
        <Broken />
      </ErrorBoundary>,
    );
    expect(writeAutosave).toHaveBeenCalledOnce();
    expect(screen.queryByText("shell")).toBeNull();
    expect(screen.getByRole("heading").textContent).toBe("Algo deu errado");
    expect(screen.getByText(/Seu trabalho foi preservado/)).toBeTruthy();
    expect(screen.getByText("chapters is not iterable").tagName).toBe("PRE");
    expect(screen.getByRole("button", { name: "Recarregar" })).toBeTruthy();
    expect(console.error).toHaveBeenCalledWith(
      "Erro não tratado na interface:",
      expect.objectContaining({ message: "chapters is not iterable" }),
      expect.stringContaining("Broken"),
    );
  });

  it.each([
    ["rejects", () => Promise.reject(new Error("disk full"))],
    [
      "throws",
      () => {
        throw new Error("no universe store");
      },
    ],
  ])("shows the error screen all the same when the autosave %s", (_, writeAutosave) => {
    setErrorScreenAutosave(writeAutosave);
    render(
      <ErrorBoundary>
        <Broken />
      </ErrorBoundary>,
    );
    expect(screen.getByRole("button", { name: "Recarregar" })).toBeTruthy();
  });
});
