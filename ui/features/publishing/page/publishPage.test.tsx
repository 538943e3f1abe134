import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ConfirmDialog } from "../../../frame/ConfirmDialog";
import { LocaleStore } from "../../../i18n";
import { doc, paragraph, text } from "../../rich-text/testDocuments";
import { testChapter, testUniverse } from "../../universe/testUniverse";
import { universeStore } from "../../universe/store";
import { defaultPublishSettings, getPublishSettings, type PublishSettings } from "../model";
import PublishPage from "./PublishPage";
import PublishSidebar from "./PublishSidebar";
import { addPreset, applyPreset } from "./publishPresets";
import { pickWorldMapImage } from "./pickWorldMapImage";
import { PublishUiStore } from "./PublishUiStore";

vi.mock("./pickWorldMapImage", () => ({ pickWorldMapImage: vi.fn() }));

const settings = () => getPublishSettings(universeStore.getState().universe!);
const ignore = () => undefined;
const page = () => (
  <PublishPage onExport={ignore} onExportGlossary={ignore} onExportReviewed={ignore} onExportEpubAndPdf={ignore} />
);

afterEach(cleanup);

beforeEach(() => {
  LocaleStore.getState().setLocale("en");
  PublishUiStore.setState({ section: "metadata", presetDraft: null, exporting: false });
  universeStore.getState().setUniverse(
    testUniverse({
      metadata: { language: "en" },
      chapters: [testChapter("a", undefined, { order: 0 }), testChapter("b", undefined, { order: 1 })],
    }),
    "/a.fabulano",
  );
});

describe("presets", () => {
  it("a blank name saves nothing and keeps the entry open; a name is saved trimmed, from the defaults, and marked active", () => {
    PublishUiStore.getState().setPresetDraft("  ");
    addPreset("  ");
    expect(universeStore.getState().universe!.publish).toBeUndefined();
    expect(PublishUiStore.getState().presetDraft).toBe("  ");
    addPreset("  Print  ");
    const [preset] = settings().presets!;
    expect(preset.name).toBe("Print");
    expect(settings().activePresetId).toBe(preset.id);
    expect(PublishUiStore.getState().presetDraft).toBeNull();
    expect(preset.settings).toEqual(defaultPublishSettings());
  });

  it("applying a preset restores its choices, drops keys it lacks and keeps every preset", async () => {
    universeStore.getState().setPublishSettings({
      ...defaultPublishSettings(),
      excludedChapterIds: ["b"],
      chapterOrder: ["b", "a"],
      fileNameTemplate: "{titulo}-print",
    });
    addPreset("Print");
    universeStore.getState().setPublishSettings({
      ...settings(),
      excludedChapterIds: [],
      chapterOrder: [],
      tocDepth: undefined,
      frontMatter: { ...settings().frontMatter, dedicationText: "For R." },
    });
    addPreset("Plain");
    const [print, plain] = settings().presets!;
    render(<ConfirmDialog />);
    let applied!: Promise<void>;
    await act(async () => void (applied = applyPreset(print)));
    act(() => fireEvent.click(screen.getByRole("button", { name: "Replace the texts" })));
    await act(() => applied);
    expect(settings()).toMatchObject({
      excludedChapterIds: ["b"],
      chapterOrder: ["b", "a"],
      fileNameTemplate: "{titulo}-print",
      tocDepth: 2,
      activePresetId: print.id,
    });
    expect(settings().frontMatter.dedicationText).toBeUndefined();
    expect(settings().presets).toEqual([print, plain]);
  });

  it("Escape in the new preset's name closes it unsaved and is taken, so that the page stays", () => {
    render(<PublishSidebar />);
    act(() => PublishUiStore.getState().setPresetDraft("Print"));
    const escapeKey = fireEvent.keyDown(screen.getByDisplayValue("Print"), { key: "Escape" });
    expect(escapeKey).toBe(false);
    expect(PublishUiStore.getState().presetDraft).toBeNull();
    expect(universeStore.getState().universe!.publish).toBeUndefined();
  });
});

describe("a preset's texts", () => {
  const texts = (dedicationText?: string, aboutAuthorText?: string) => ({
    ...defaultPublishSettings(),
    frontMatter: { ...defaultPublishSettings().frontMatter, dedicationText },
    backMatter: { ...defaultPublishSettings().backMatter, aboutAuthorText },
  });

  // Saves a preset with the first texts, writes the second ones, and applies the preset with the dialog up.
  async function applyOver(saved: PublishSettings, written: PublishSettings) {
    universeStore.getState().setPublishSettings(saved);
    addPreset("Print");
    universeStore.getState().setPublishSettings({ ...settings(), ...written, presets: settings().presets });
    render(<ConfirmDialog />);
    let applied!: Promise<void>;
    await act(async () => void (applied = applyPreset(settings().presets![0])));
    return { applied };
  }

  it("the rail's hint on the format step names the texts a preset keeps, in both languages", () => {
    PublishUiStore.setState({ section: "format" });
    render(<PublishSidebar />);
    expect(screen.getByText(/the dedication and the about-the-author page/)).toBeTruthy();
    act(() => LocaleStore.getState().setLocale("pt"));
    expect(screen.getByText(/da dedicatória e do sobre o autor/)).toBeTruthy();
  });

  it.each([
    ["the same texts", texts("For R.", "Born at sea."), texts("For R.", "Born at sea.")],
    ["no text written since", texts("For R."), texts(undefined, "")],
  ])("applies at once without a question when it replaces nothing written: %s", async (_case, saved, written) => {
    await (await applyOver(saved, written)).applied;
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(settings().frontMatter.dedicationText).toBe(saved.frontMatter.dedicationText);
    expect(settings().activePresetId).toBe(settings().presets![0].id);
  });

  it("asks before replacing texts written since, naming them; Escape keeps every setting", async () => {
    const written = { ...texts("For M.", "Born at sea."), fileNameTemplate: "{titulo}-later" };
    const { applied } = await applyOver(texts("For R.", undefined), written);
    const dialog = screen.getByRole("dialog", { name: "Apply preset" });
    expect(dialog.textContent).toContain('The preset "Print" puts back its own texts for: Dedication, About the author.');
    act(() => void fireEvent.keyDown(window, { key: "Escape" }));
    await act(() => applied);
    expect(settings()).toMatchObject({ fileNameTemplate: "{titulo}-later", frontMatter: { dedicationText: "For M." } });
    expect(settings().backMatter.aboutAuthorText).toBe("Born at sea.");
    expect(settings().activePresetId).toBe(settings().presets![0].id);
  });
});

describe("publishing page and rail", () => {
  it("the first settings change stores the whole defaults with it; the rail follows and moves the page between steps", () => {
    render(
      <>
        <PublishSidebar />
        {page()}
      </>,
    );
    expect(screen.getByRole("heading", { name: "Metadata" })).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: /Content/ }));
    expect(screen.getByRole("heading", { name: "Content" })).toBeTruthy();
    fireEvent.click(screen.getAllByRole("checkbox", { name: "a" })[0]);
    expect(universeStore.getState().universe!.publish).toEqual({ ...defaultPublishSettings(), excludedChapterIds: ["a"] });
    expect(screen.getByText("Nothing pending. 1 chapter excluded.")).toBeTruthy();
    expect(screen.getByText("1/2")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Select all" }));
    expect(settings().excludedChapterIds).toEqual([]);
  });

  it("the export button shows the running export and is disabled, as are the menu's other exports", () => {
    render(page());
    expect(screen.getByRole("button", { name: "Export EPUB" })).toBeTruthy();
    act(() => PublishUiStore.getState().setExporting(true));
    expect((screen.getByRole("button", { name: "Exporting…" }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(screen.getByRole("button", { name: "More export options" }));
    expect((screen.getByRole("menuitem", { name: "The glossary only" }) as HTMLButtonElement).disabled).toBe(true);
    act(() => fireEvent.click(screen.getByRole("menuitem", { name: "Save as preset…" })));
    expect(PublishUiStore.getState().presetDraft).toBe("");
  });

  it.each([
    ["the Export button", () => screen.getByRole("button", { name: "Export EPUB" }).focus()],
    [
      "an entry of its menu, which closes",
      () => {
        fireEvent.click(screen.getByRole("button", { name: "More export options" }));
        fireEvent.click(screen.getByRole("menuitem", { name: "The glossary only" }));
      },
    ],
  ])("after an export started from %s the Export button has the keyboard", (_, start) => {
    render(page());
    start();
    // The save dialog and the disabled button leave the keyboard on the page itself.
    (document.activeElement as HTMLElement).blur();
    act(() => PublishUiStore.getState().setExporting(true));
    act(() => PublishUiStore.getState().setExporting(false));
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "Export EPUB" }));
  });

  it("after an export the keyboard stays in a field the writer went to meanwhile", () => {
    render(page());
    act(() => PublishUiStore.getState().setExporting(true));
    const subtitle = screen.getByPlaceholderText("A line under the title");
    subtitle.focus();
    act(() => PublishUiStore.getState().setExporting(false));
    expect(document.activeElement).toBe(subtitle);
  });

  it("the identifier's UUID mode empties a stored ISBN", () => {
    universeStore.getState().updateUniverseMetadata({ isbn: "978-1" });
    render(page());
    fireEvent.click(screen.getByRole("button", { name: "Use a generated identifier" }));
    expect(universeStore.getState().universe!.metadata?.isbn).toBe("");
    expect(screen.getByText("Created on the first EPUB export")).toBeTruthy();
  });

  it("opening another document drops the synopsis draft and the identifier mode made for the first", () => {
    universeStore
      .getState()
      .setUniverse(
        testUniverse({ chapters: [testChapter("a", doc(paragraph(text("The first book's sea was calm."))))] }),
        "/first.fabulano",
      );
    render(page());
    fireEvent.click(screen.getByRole("button", { name: "Draft from the chapters" }));
    fireEvent.click(screen.getByRole("button", { name: "Use an ISBN" }));
    act(() =>
      universeStore
        .getState()
        .setUniverse(testUniverse({ id: "u2", name: "Second", description: "Its own." }), "/second.fabulano"),
    );
    expect(screen.queryByRole("button", { name: "Confirm" })).toBeNull();
    expect(screen.getByRole("button", { name: "Use an ISBN" })).toBeTruthy();
    expect(universeStore.getState().universe!.description).toBe("Its own.");
  });

  it("picking a world map stores it and checks its page; removing it unchecks the page", async () => {
    vi.mocked(pickWorldMapImage).mockResolvedValue("data:image/jpeg;base64,AA==");
    PublishUiStore.setState({ section: "content" });
    render(page());
    const box = () => screen.getByRole("checkbox", { name: "World map (image)" }) as HTMLInputElement;
    expect(box().disabled).toBe(true);
    await act(async () => fireEvent.click(screen.getByRole("button", { name: /Choose image/ })));
    expect(universeStore.getState().universe!.worldMap).toEqual({ dataUrl: "data:image/jpeg;base64,AA==" });
    expect(box().checked).toBe(true);
    fireEvent.click(screen.getByRole("button", { name: "Remove world map" }));
    expect(universeStore.getState().universe!.worldMap).toBeUndefined();
    expect(settings().frontMatter.worldMap).toBe(false);
  });
});
