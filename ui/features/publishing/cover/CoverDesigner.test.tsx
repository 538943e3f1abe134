import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { LocaleStore } from "../../../i18n";
import { universeStore, useUniverseStore } from "../../universe";
import { testUniverse } from "../../universe/testUniverse";
import { PublishUiStore } from "../page/PublishUiStore";
import type { CoverDesign } from "./CoverDesign";
import { CoverLayersPanel } from "./CoverLayersPanel";
import { CoverPreview } from "./CoverPreview";
import { CoverStage } from "./CoverStage";
import { defaultCoverDesign, newCoverLayer } from "./defaultCoverDesign";
import { pickCoverImage } from "./pickCoverImage";
import { getCoverDesign } from "./readCoverDesign";

vi.mock("./pickCoverImage", () => ({ pickCoverImage: vi.fn() }));

// jsdom draws nothing: its canvas measures ten pixels per character, and the stage has a fixed box.
const STAGE = { left: 100, top: 50, width: 300, height: 399 };
vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockImplementation(
  () => ({ font: "", measureText: (text: string) => ({ width: text.length * 10 }) }) as unknown as CanvasRenderingContext2D,
);
vi.spyOn(HTMLElement.prototype, "getBoundingClientRect").mockImplementation(function (this: HTMLElement) {
  return this.classList.contains("cover-preview") ? DOMRect.fromRect({ x: STAGE.left, y: STAGE.top, ...STAGE }) : new DOMRect();
});

function Designer() {
  const universe = useUniverseStore((state) => state.universe);
  if (universe === null) return null;
  return (
    <>
      <CoverStage universe={universe} />
      <CoverLayersPanel universe={universe} />
    </>
  );
}

const stored = () => universeStore.getState().universe!.cover;
const design = () => getCoverDesign(universeStore.getState().universe!);
const layer = (id: string) => design().texts.find((candidate) => candidate.id === id);
const stageText = (id: string) =>
  document.querySelector(`.cover-stage-backdrop > .cover-preview [data-layer="${id}"]`) as HTMLElement;

function open(cover?: CoverDesign) {
  universeStore
    .getState()
    .setUniverse(testUniverse({ name: "Atlas", metadata: { author: "Ana" }, ...(cover && { cover }) }), "/a.fabulano");
  render(<Designer />);
}

beforeEach(() => {
  LocaleStore.getState().setLocale("en");
  PublishUiStore.setState({ selectedLayer: "title" });
});
afterEach(() => {
  cleanup();
  LocaleStore.getState().setLocale("pt");
});

describe("CoverStage", () => {
  it("writes the chosen proportion, and the automatic cover brings the whole default back", () => {
    open();
    expect(stored()).toBeUndefined();
    const ratios = within(screen.getByRole("group", { name: "Proportion" }));
    expect(ratios.getByRole("button", { name: "Screen" }).getAttribute("aria-pressed")).toBe("true");
    fireEvent.click(ratios.getByRole("button", { name: "Store" }));
    expect(stored()?.ratio).toBe(1.6);
    expect(ratios.getByRole("button", { name: "Store" }).title).toBe("1:1.6 — the proportion most online bookstores ask for");

    fireEvent.click(screen.getByRole("checkbox", { name: "Show: Title" }));
    fireEvent.click(screen.getByRole("button", { name: "Automatic cover" }));
    expect(stored()).toEqual(defaultCoverDesign());
  });

  it("drags a text: selects it, puts its anchor under the pointer, stops at the edges, ends on release", () => {
    open();
    fireEvent.pointerDown(stageText("author"), { clientX: 250, clientY: 380 });
    expect(PublishUiStore.getState().selectedLayer).toBe("author");
    expect(stageText("author").classList.contains("selected")).toBe(true);

    act(() => {
      window.dispatchEvent(new MouseEvent("pointermove", { clientX: 160, clientY: 150 }));
    });
    expect(layer("author")).toMatchObject({ x: 0.2, y: expect.closeTo(100 / 399) });
    act(() => {
      window.dispatchEvent(new MouseEvent("pointermove", { clientX: 900, clientY: 0 }));
    });
    expect(layer("author")).toMatchObject({ x: 1, y: 0 });

    act(() => {
      window.dispatchEvent(new MouseEvent("pointerup"));
      window.dispatchEvent(new MouseEvent("pointermove", { clientX: 250, clientY: 250 }));
    });
    expect(layer("author")).toMatchObject({ x: 1, y: 0 });
    expect(layer("title")).toEqual(defaultCoverDesign().texts[0]);
  });

  it("shows the centre lines only while Alt is held during a drag", () => {
    open();
    const guides = () => document.querySelectorAll(".cover-stage-backdrop > .cover-preview .cover-guide").length;
    fireEvent.pointerDown(stageText("title"), { clientX: 250, clientY: 200 });
    expect(guides()).toBe(0);
    act(() => {
      window.dispatchEvent(new MouseEvent("pointermove", { clientX: 250, clientY: 210, altKey: true }));
    });
    expect(guides()).toBe(2);
    act(() => {
      window.dispatchEvent(new MouseEvent("pointerup"));
    });
    expect(guides()).toBe(0);
  });

  const contrastCases: [string, (cover: CoverDesign) => CoverDesign, string, string][] = [
    ["the default white title", (cover) => cover, "AA ✓", "pass"],
    ["a dark title", (cover) => ({ ...cover, texts: [{ ...cover.texts[0], color: "#2b2620" }] }), "below AA", "fail"],
    ["a picture", (cover) => ({ ...cover, background: { kind: "image", dataUrl: "data:," } }), "not verifiable", "unknown"],
    ["no title layer", (cover) => ({ ...cover, texts: cover.texts.slice(1) }), "not verifiable", "unknown"],
    ["a hidden title", (cover) => ({ ...cover, texts: [{ ...cover.texts[0], visible: false }] }), "AA ✓", "pass"],
  ];
  it.each(contrastCases)("reads the contrast of %s", (_, change, text, state) => {
    open(change(defaultCoverDesign()));
    const note = document.querySelector(".cover-contrast strong")!;
    expect([note.textContent, note.className]).toEqual([text, `publish-contrast-${state}`]);
  });
});

describe("CoverLayersPanel", () => {
  const addChoice = () => screen.queryByRole("combobox", { name: "＋ Add layer" }) as HTMLSelectElement | null;

  it("adds a missing layer on top and selects it; with all five the choice goes away", () => {
    open();
    const offered = () => [...addChoice()!.options].map((option) => option.textContent);
    expect(offered()).toEqual(["＋ Add layer", "Subtitle", "Series"]);
    fireEvent.change(addChoice()!, { target: { value: "series" } });
    expect(design().texts.map((shown) => shown.id)).toEqual(["title", "author", "custom", "series"]);
    expect(layer("series")).toEqual(newCoverLayer("series"));
    expect(PublishUiStore.getState().selectedLayer).toBe("series");
    expect(addChoice()!.value).toBe("");

    fireEvent.change(addChoice()!, { target: { value: "subtitle" } });
    expect(addChoice()).toBeNull();
  });

  it("selects the first remaining layer when the selected one is removed, and shows no inspector without layers", () => {
    open();
    act(() => PublishUiStore.setState({ selectedLayer: "author" }));
    fireEvent.click(screen.getByRole("button", { name: "Remove layer: Author" }));
    expect(PublishUiStore.getState().selectedLayer).toBe("title");
    fireEvent.click(screen.getByRole("button", { name: "Remove layer: Title" }));
    fireEvent.click(screen.getByRole("button", { name: "Remove layer: Free text" }));
    expect(stored()?.texts).toEqual([]);
    expect(screen.getByText("No text on the cover.")).toBeTruthy();
    expect(document.querySelector(".cover-inspector")).toBeNull();
    expect([...addChoice()!.options].map((option) => option.value)).toEqual([
      "",
      "title",
      "subtitle",
      "series",
      "author",
      "custom",
    ]);
  });

  it("inspects the first layer while the selected id names none", () => {
    open();
    act(() => PublishUiStore.setState({ selectedLayer: "series" }));
    fireEvent.click(screen.getByRole("button", { name: "Centre" }));
    expect(screen.getByText("Taken from Title, under Metadata.")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Left" }));
    expect(layer("title")?.align).toBe("left");
  });

  it("unlinks the title with the current name, keeps it through a rename, and follows the name again when relinked", () => {
    open();
    const titleRow = () => screen.getAllByRole("listitem")[0];
    expect(titleRow().textContent).toContain("from the metadata");
    fireEvent.click(screen.getByRole("button", { name: "Unlink" }));
    expect(layer("title")).toMatchObject({ unlinked: true, text: "Atlas" });
    expect(titleRow().textContent).toContain("free text");

    act(() => universeStore.getState().renameUniverse("Atlas Novo"));
    expect(stageText("title").textContent).toBe("Atlas");
    fireEvent.change(screen.getByPlaceholderText("Type the text…"), { target: { value: "O Atlas" } });
    expect(stageText("title").textContent).toBe("O Atlas");

    fireEvent.click(screen.getByRole("button", { name: "Link to the metadata again" }));
    expect(layer("title")).toMatchObject({ unlinked: false, text: "O Atlas" });
    expect(stageText("title").textContent).toBe("Atlas Novo");
  });

  it("writes the font, the size, the colour and the frame of the selected layer", () => {
    open();
    fireEvent.change(screen.getByRole("combobox", { name: "Font" }), { target: { value: "Public Sans" } });
    fireEvent.change(screen.getByRole("slider", { name: "Size" }), { target: { value: "0.12" } });
    expect(screen.getByText("192px")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "#c98a54" }));
    fireEvent.click(within(screen.getByRole("group", { name: "Frame" })).getByRole("button", { name: "Double" }));
    expect(layer("title")).toMatchObject({ font: "Public Sans", size: 0.12, color: "#c98a54", frame: "double" });
    expect(screen.getByRole("button", { name: "#c98a54" }).getAttribute("aria-pressed")).toBe("true");
    fireEvent.input(screen.getByLabelText("Colour", { selector: "input" }), { target: { value: "#123456" } });
    expect(layer("title")?.color).toBe("#123456");
  });

  it("shows white in the colour picker for a colour that is not hexadecimal", () => {
    open({ ...defaultCoverDesign(), texts: [{ ...newCoverLayer("title"), color: "oklch(70% .1 80)" }] });
    expect((screen.getByLabelText("Colour", { selector: "input" }) as HTMLInputElement).value).toBe("#ffffff");
  });

  it("hides a layer through its checkbox", () => {
    open();
    fireEvent.click(screen.getByRole("checkbox", { name: "Show: Author" }));
    expect(layer("author")?.visible).toBe(false);
    expect(stageText("author")).toBeNull();
  });

  it("puts a picked picture behind the texts, keeps the design on a cancelled pick, and removes the picture", async () => {
    open();
    let answer: (dataUrl: string | null) => void = () => undefined;
    vi.mocked(pickCoverImage).mockImplementation(() => new Promise((resolve) => (answer = resolve)));
    const choose = screen.getByRole("button", { name: "Choose image…" }) as HTMLButtonElement;

    fireEvent.click(choose);
    expect(choose.disabled).toBe(true);
    await act(async () => answer(null));
    expect([choose.disabled, stored()]).toEqual([false, undefined]);

    fireEvent.click(choose);
    // A change made while the dialog is open stays.
    fireEvent.click(screen.getByRole("checkbox", { name: "Show: Author" }));
    await act(async () => answer("data:image/jpeg;base64,AAAA"));
    expect(stored()?.background).toEqual({ kind: "image", dataUrl: "data:image/jpeg;base64,AAAA" });
    expect(layer("author")?.visible).toBe(false);
    expect(screen.getByRole("button", { name: "oklch(32% .04 60)" }).getAttribute("aria-pressed")).toBe("false");

    fireEvent.click(screen.getByRole("button", { name: "Remove image" }));
    expect(stored()?.background).toEqual({ kind: "color", color: "oklch(32% .04 60)" });
    const background = within(document.querySelector(".cover-background") as HTMLElement);
    fireEvent.click(background.getByRole("button", { name: "#e2d6b8" }));
    expect(stored()?.background).toEqual({ kind: "color", color: "#e2d6b8" });
  });
});

describe("CoverPreview", () => {
  it("lays the texts out as the rendered cover does, scaled to its width", () => {
    const universe = testUniverse({ name: "Atlas do Mundo Perdido" });
    const cover: CoverDesign = {
      ratio: 1.5,
      background: { kind: "color", color: "#000" },
      texts: [{ ...newCoverLayer("title"), x: 0.25, align: "left", size: 0.1, frame: "thin" }],
    };
    render(<CoverPreview design={cover} universe={universe} width={400} />);
    const preview = document.querySelector(".cover-preview") as HTMLElement;
    expect([preview.style.width, preview.style.height]).toEqual(["400px", "600px"]);
    // At full size: 160-pixel type, 1376 pixels of wrap width (137 characters at ten pixels each) fit the
    // whole title on one line of 220 pixels; the preview shows it at a quarter of that.
    const text = preview.querySelector(".cover-text") as HTMLElement;
    expect([text.style.left, text.style.width, text.style.font]).toEqual([
      "100px",
      "55px",
      '600 40px "Lora", Georgia, "Times New Roman", serif',
    ]);
    expect(parseFloat(text.style.top)).toBeCloseTo((0.34 * 2400 - 100) / 4, 6);
    const frame = text.querySelector(".cover-text-frame") as HTMLElement;
    // 64 pixels outside the block, a line of 6.4 pixels centred on it.
    expect(parseFloat(frame.style.left)).toBeCloseTo(-(64 + 3.2) / 4, 6);
    expect(parseFloat(frame.style.borderWidth)).toBeCloseTo(1.6, 6);
  });

  it("wraps where the renderer wraps and stacks the lines 1.25 em apart", () => {
    const universe = testUniverse({ name: `${"a".repeat(100)} ${"b".repeat(100)}` });
    const cover: CoverDesign = { background: { kind: "color", color: "#000" }, texts: [newCoverLayer("title")] };
    render(<CoverPreview design={cover} universe={universe} width={1600} />);
    const lines = [...document.querySelectorAll(".cover-text-line")] as HTMLElement[];
    expect(lines.map((line) => line.textContent)).toEqual(["a".repeat(100), "b".repeat(100)]);
    expect(lines.map((line) => parseFloat(line.style.top))).toEqual([0, 180]);
    expect(lines[0].style.lineHeight).toBe("180px");
  });
});
