import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { argumentsOf, fakeHost, jsonReply, type RecordedCall } from "../../host/hostTestDouble";
import { universeStore } from "../universe/store";
import { testUniverse } from "../universe/testUniverse";
import { recordingContext } from "./recordingContext";
import type { ShareCardContent } from "./ShareCardContent";
import { ShareCardDialog } from "./ShareCardDialog";

const PNG = new Uint8Array([0x89, 0x50, 0x4e, 0x47, 1, 2, 3]);
const quote: ShareCardContent = { kind: "quote", body: "Era uma vez", attribution: "A:B/C · Prólogo" };
const onClose = vi.fn();
const countUse = vi.fn();

/** Canvases get a recording context; the full-size ones encoded are listed with their size. */
function fakeCanvas({ context = true, png = PNG }: { context?: boolean; png?: Uint8Array } = {}) {
  const encoded: { width: number; height: number }[] = [];
  vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockImplementation(() =>
    context ? (recordingContext().context as never) : null,
  );
  vi.spyOn(HTMLCanvasElement.prototype, "toBlob").mockImplementation(function (this: HTMLCanvasElement, done) {
    encoded.push({ width: this.width, height: this.height });
    done(new Blob([png as Uint8Array<ArrayBuffer>]));
  });
  return encoded;
}

/** The host answers the save dialog with `path` and fails the write when `writeFailure` is set. */
function host(path: string | null, writeFailure?: string): RecordedCall[] {
  return fakeHost((call) => {
    if (call.name === "dialogService.save") return jsonReply(path);
    if (call.name === "fileService.writeBytes" && writeFailure) return jsonReply(writeFailure, 500);
    return jsonReply(null);
  });
}

const saveButton = () => screen.getByRole("button", { name: /Salvar imagem|Salvando…/ });
const excerpts = () => universeStore.getState().universe!.sharedExcerpts ?? [];

async function save() {
  await act(async () => fireEvent.click(saveButton()));
  await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
}

beforeEach(() => {
  universeStore.getState().setUniverse(testUniverse({ name: "A:B/C" }), "/a.fabulano");
  onClose.mockReset();
  countUse.mockClear();
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

describe("ShareCardDialog", () => {
  it("saves the card in the chosen format through the save dialog, records the share and closes", async () => {
    const encoded = fakeCanvas();
    const calls = host("/home/ana/cartao.png");
    render(<ShareCardDialog content={quote} onClose={onClose} countUse={countUse} />);
    fireEvent.click(screen.getByRole("button", { name: "Post (1:1)" }));
    await save();

    expect(encoded).toEqual([{ width: 1080, height: 1080 }]);
    const [dialog, write] = calls;
    expect(dialog.name).toBe("dialogService.save");
    expect(argumentsOf(dialog)).toEqual({
      title: "Salvar imagem",
      defaultPath: "A_B_C-card.png",
      filters: [{ name: "Imagem PNG", extensions: ["png"] }],
    });
    expect(write.name).toBe("fileService.writeBytes");
    expect(decodeURIComponent(write.headers.get("Fabulanos-Path")!)).toBe("/home/ana/cartao.png");
    expect(write.body).toEqual(PNG);
    expect(excerpts()).toMatchObject([{ text: "Era uma vez", kind: "quote", sourceTitle: "A:B/C · Prólogo", shareCount: 1 }]);
    expect(countUse).toHaveBeenCalledWith("cardsShared");
    expect(onClose).toHaveBeenCalledOnce();
  });

  it("counts the same passage saved twice in one excerpt and twice in the counter", async () => {
    fakeCanvas();
    host("/home/ana/cartao.png");
    render(<ShareCardDialog content={quote} onClose={onClose} countUse={countUse} />);
    await save();
    await save();
    expect(excerpts()).toMatchObject([{ text: "Era uma vez", shareCount: 2 }]);
    expect(countUse).toHaveBeenCalledTimes(2);
  });

  it("records an entity card with its category as source title and its entity as source", async () => {
    fakeCanvas();
    host("/home/ana/maria.png");
    const entity: ShareCardContent = {
      kind: "entity",
      eyebrow: "Personagem",
      body: "Maria",
      attribution: "Atlas",
      sourceId: "e1",
    };
    render(<ShareCardDialog content={entity} onClose={onClose} countUse={countUse} />);
    await save();
    expect(excerpts()).toMatchObject([{ text: "Maria", kind: "entity", sourceId: "e1", sourceTitle: "Personagem" }]);
  });

  it("records nothing in a document opened while the save dialog was up", async () => {
    fakeCanvas();
    fakeHost((call) => {
      if (call.name === "dialogService.save") universeStore.getState().setUniverse(testUniverse({ id: "other" }), "/b.fabulano");
      return jsonReply(call.name === "dialogService.save" ? "/home/ana/cartao.png" : null);
    });
    render(<ShareCardDialog content={quote} onClose={onClose} countUse={countUse} />);
    await save();
    expect(universeStore.getState().universe?.id).toBe("other");
    expect(excerpts()).toEqual([]);
    expect(countUse).not.toHaveBeenCalled();
  });

  it("stays open and records nothing when the save dialog is cancelled", async () => {
    fakeCanvas();
    const calls = host(null);
    render(<ShareCardDialog content={quote} onClose={onClose} countUse={countUse} />);
    await save();
    expect(calls.map((call) => call.name)).toEqual(["dialogService.save"]);
    expect(excerpts()).toEqual([]);
    expect(countUse).not.toHaveBeenCalled();
    expect(onClose).not.toHaveBeenCalled();
    expect(saveButton()).toHaveProperty("disabled", false);
  });

  it("shows a failed write inside the dialog, records nothing and lets the user try again", async () => {
    fakeCanvas();
    host("/home/ana/cartao.png", "forbidden path: /home/ana/cartao.png");
    render(<ShareCardDialog content={quote} onClose={onClose} countUse={countUse} />);
    await save();
    expect(document.querySelector(".placeholder-note")?.textContent).toBe("forbidden path: /home/ana/cartao.png");
    expect(excerpts()).toEqual([]);
    expect(onClose).not.toHaveBeenCalled();
    expect(saveButton()).toHaveProperty("disabled", false);
  });

  it.each([
    ["no 2D context can be had", { context: false }, "Cartão não salvo: não foi possível obter um contexto de desenho 2D."],
    ["the PNG comes out empty", { png: new Uint8Array() }, "Cartão não salvo: a imagem PNG saiu vazia."],
  ])("saves nothing and says why once on the console when %s", async (_, canvas, message) => {
    fakeCanvas(canvas);
    const calls = host("/home/ana/cartao.png");
    const consoleError = vi.spyOn(console, "error").mockImplementation(() => undefined);
    render(<ShareCardDialog content={quote} onClose={onClose} countUse={countUse} />);
    await save();
    expect(calls).toEqual([]);
    expect(consoleError.mock.calls).toEqual([[message]]);
    expect(excerpts()).toEqual([]);
    expect(onClose).not.toHaveBeenCalled();
  });

  it("sizes the 270-pixel preview to the chosen format and marks the chosen pills", async () => {
    fakeCanvas();
    render(<ShareCardDialog content={quote} onClose={onClose} countUse={countUse} />);
    const canvas = document.querySelector<HTMLCanvasElement>(".share-card-canvas")!;
    await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
    expect([canvas.width, canvas.height]).toEqual([270, 480]);
    fireEvent.click(screen.getByRole("button", { name: "Retrato (4:5)" }));
    await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
    expect([canvas.width, canvas.height]).toEqual([270, 338]);
    fireEvent.click(screen.getByRole("button", { name: "Noite" }));
    const active = [...document.querySelectorAll(".filter-pill.active")].map((pill) => pill.textContent);
    expect(active).toEqual(["Retrato (4:5)", "Noite"]);
  });
});
