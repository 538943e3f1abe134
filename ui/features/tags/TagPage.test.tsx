import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { connectConfirmHost } from "../../frame/askConfirm";
import { universeStore } from "../universe/store";
import { testChapter, testEntity, testUniverse } from "../universe/testUniverse";
import { TagPage } from "./TagPage";

afterEach(cleanup);

function openUniverse(chapterTags: string[]) {
  universeStore.getState().setUniverse(
    testUniverse({
      tags: [{ id: "t1", name: "Dragões" }],
      chapters: [testChapter("c1", undefined, { tags: chapterTags, title: "" })],
      entities: [testEntity("e1", "Ana", { tags: ["t1"] })],
    }),
    "/a.fabulano",
  );
}

describe("TagPage", () => {
  it("counts and lists what the tag marks, opening each item", () => {
    openUniverse(["t1"]);
    const onSelectChapter = vi.fn();
    const onSelectEntity = vi.fn();
    render(<TagPage tagId="t1" onSelectChapter={onSelectChapter} onSelectEntity={onSelectEntity} />);
    expect(screen.getByText("2 itens marcados com esta tag.")).toBeDefined();
    fireEvent.keyDown(screen.getByRole("button", { name: "(sem título)" }), { key: " " });
    fireEvent.click(screen.getByRole("button", { name: "Ana" }));
    expect(onSelectChapter).toHaveBeenCalledWith("c1");
    expect(onSelectEntity).toHaveBeenCalledWith("e1");
  });

  it("renames at every keystroke, empty names included, and deletes after a yes", async () => {
    openUniverse([]);
    const disconnect = connectConfirmHost((question) => question.answer(true));
    try {
      const view = render(<TagPage tagId="t1" onSelectChapter={vi.fn()} onSelectEntity={vi.fn()} />);
      expect(screen.queryByText("Capítulos")).toBeNull();
      fireEvent.change(screen.getByDisplayValue("Dragões"), { target: { value: "" } });
      expect(universeStore.getState().universe!.tags).toEqual([{ id: "t1", name: "" }]);
      await act(async () => fireEvent.click(screen.getByRole("button", { name: "Excluir tag" })));
      expect(universeStore.getState().universe!.tags).toEqual([]);
      expect(universeStore.getState().universe!.entities[0].tags).toEqual([]);
      expect(view.container.innerHTML).toBe("");
    } finally {
      disconnect();
    }
  });
});
