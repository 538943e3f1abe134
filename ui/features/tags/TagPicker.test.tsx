import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { universeStore } from "../universe/store";
import { testChapter, testUniverse } from "../universe/testUniverse";
import { TagPicker } from "./TagPicker";
import { tagPickerActions } from "./tagPickerActions";

// Tags whose names differ only in case can exist: renaming does not compare names.
const TAGS = [
  { id: "upper", name: "Dragons" },
  { id: "lower", name: "dragons" },
];

function chapterTags(): string[] {
  return universeStore.getState().universe!.chapters[0].tags;
}

function ChapterTagPicker() {
  const tags = chapterTags();
  const write = (next: string[]) => universeStore.getState().updateChapter("c1", { tags: next });
  return <TagPicker selectedTagIds={tags} {...tagPickerActions(tags, write)} />;
}

function renderPicker() {
  const view = render(<ChapterTagPicker />);
  const rerender = () => view.rerender(<ChapterTagPicker />);
  return { input: screen.getByPlaceholderText("Adicionar tag…") as HTMLInputElement, rerender };
}

beforeEach(() => {
  universeStore.getState().setUniverse(testUniverse({ tags: TAGS, chapters: [testChapter("c1")] }), "/a.fabulano");
});
afterEach(cleanup);

describe("TagPicker on a chapter", () => {
  it("attaches exactly the suggestion picked, not the first tag of that name", () => {
    const { input } = renderPicker();
    fireEvent.change(input, { target: { value: "drag" } });
    const items = screen.getAllByRole("listitem");
    expect(items.map((item) => item.textContent)).toEqual(["Dragons", "dragons"]);
    fireEvent.mouseDown(items[1]);
    expect(chapterTags()).toEqual(["lower"]);
    expect(input.value).toBe("");
    expect(screen.queryByRole("listitem")).toBeNull();
  });

  it("attaches the existing tag for a typed name that differs in case, creating none", () => {
    const { input } = renderPicker();
    fireEvent.change(input, { target: { value: " DRAGONS " } });
    fireEvent.keyDown(input, { key: "Enter" });
    expect(chapterTags()).toEqual(["upper"]);
    expect(universeStore.getState().universe!.tags).toHaveLength(2);
  });

  it("creates and attaches a new tag with the + button, and removes it through its chip", () => {
    const { input, rerender } = renderPicker();
    fireEvent.change(input, { target: { value: "Elfos" } });
    fireEvent.click(screen.getByRole("button", { name: "Adicionar tag" }));
    const created = universeStore.getState().universe!.tags[2];
    expect(created.name).toBe("Elfos");
    expect(chapterTags()).toEqual([created.id]);
    expect(input.value).toBe("");
    rerender();
    fireEvent.keyDown(screen.getByRole("button", { name: "Remover tag Elfos" }), { key: " " });
    expect(chapterTags()).toEqual([]);
    expect(universeStore.getState().universe!.tags).toHaveLength(3);
  });

  it("adds nothing for a blank text but still clears it", () => {
    const { input } = renderPicker();
    const before = universeStore.getState().universe;
    fireEvent.change(input, { target: { value: "   " } });
    fireEvent.keyDown(input, { key: "Enter" });
    expect(universeStore.getState().universe).toBe(before);
    expect(input.value).toBe("");
  });
});
