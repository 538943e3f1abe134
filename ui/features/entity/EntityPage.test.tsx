import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { connectConfirmHost } from "../../frame/askConfirm";
import { LocaleStore } from "../../i18n";
import { NavigationRequestStore } from "../../frame/NavigationRequestStore";
import { doc, mention, paragraph, text } from "../rich-text/testDocuments";
import { universeStore, useUniverseStore } from "../universe/store";
import { testChapter, testEntity, testUniverse } from "../universe/testUniverse";
import { EntityPage } from "./EntityPage";

const onDeleted = vi.fn();

function ShownEntity({ id }: { id: string }) {
  const universe = useUniverseStore((state) => state.universe!);
  const entity = universe.entities.find((candidate) => candidate.id === id);
  if (entity === undefined) return null;
  return (
    <EntityPage
      entity={entity}
      categories={universe.categories}
      historyPanelOpen={false}
      onToggleHistory={() => undefined}
      onDeleted={onDeleted}
      onShare={() => undefined}
    />
  );
}

const entity = (id: string) => universeStore.getState().universe!.entities.find((candidate) => candidate.id === id);

beforeEach(() => {
  const names = ["Ana", "Mara", "Marcos", "Mariana", "Marta", "Maurício", "Maya", "Amanda"];
  universeStore.getState().setUniverse(
    testUniverse({
      entities: names.map((name) => testEntity(name.toLowerCase(), name, { aliases: ["Ma"] })),
      chapters: [
        testChapter("c1", doc(paragraph(text("Viu "), mention("ana"))), { order: 1, title: "Depois" }),
        testChapter("c2", doc(paragraph(text("nada"))), { order: 0, title: "" }),
      ],
    }),
    "/a.fabulano",
  );
  onDeleted.mockReset();
});
afterEach(() => {
  cleanup();
  LocaleStore.getState().setLocale("pt");
});

describe("EntityPage", () => {
  it("relates two entities with a record on each side that are independent afterwards", () => {
    render(<ShownEntity id="ana" />);
    const target = screen.getByPlaceholderText("Buscar entidade…");
    fireEvent.change(target, { target: { value: " MA" } });
    const suggested = screen.getAllByRole("listitem").filter((item) => item.classList.contains("tag-suggestion-item"));
    expect(suggested.map((item) => item.textContent)).toEqual(["Mara", "Marcos", "Mariana", "Marta", "Maurício", "Maya"]);
    fireEvent.mouseDown(suggested[0]);
    expect((target as HTMLInputElement).value).toBe("Mara");

    const label = screen.getByPlaceholderText("rótulo (ex: filho de)");
    fireEvent.change(label, { target: { value: "   " } });
    fireEvent.keyDown(label, { key: "Enter" });
    expect(entity("ana")!.relations).toEqual([]);
    fireEvent.change(label, { target: { value: " filha de " } });
    const addRelation = screen.getAllByRole("button", { name: "+" }).at(-1)!;
    fireEvent.click(addRelation);
    const [onAna] = entity("ana")!.relations;
    const [onMara] = entity("mara")!.relations;
    expect(onAna).toMatchObject({ targetEntityId: "mara", label: "filha de" });
    expect(onMara).toMatchObject({ targetEntityId: "ana", label: "filha de" });
    expect(onAna.id).not.toBe(onMara.id);
    expect((target as HTMLInputElement).value).toBe("");

    fireEvent.click(screen.getByRole("button", { name: "Remover relação com Mara" }));
    expect(entity("ana")!.relations).toEqual([]);
    expect(entity("mara")!.relations).toEqual([onMara]);
  });

  it("chooses a relation's target from the keyboard: the arrows go round the suggestions, Enter takes one", () => {
    render(<ShownEntity id="ana" />);
    const target = screen.getByPlaceholderText("Buscar entidade…") as HTMLInputElement;
    const highlighted = () => document.querySelector(".tag-suggestion-item.highlighted")?.textContent;
    fireEvent.change(target, { target: { value: "mar" } });
    expect(highlighted()).toBe("Mara");
    fireEvent.keyDown(target, { key: "ArrowUp" });
    expect(highlighted()).toBe("Marta");
    fireEvent.keyDown(target, { key: "ArrowDown" });
    fireEvent.keyDown(target, { key: "ArrowDown" });
    expect(highlighted()).toBe("Marcos");
    fireEvent.keyDown(target, { key: "Enter" });
    expect(target.value).toBe("Marcos");
    expect(document.querySelector(".tag-suggestions")).toBeNull();

    const label = screen.getByPlaceholderText("rótulo (ex: filho de)");
    fireEvent.change(label, { target: { value: "irmã de" } });
    const addRelation = screen.getAllByRole("button", { name: "+" }).at(-1)!;
    addRelation.focus();
    fireEvent.click(addRelation);
    expect(entity("ana")!.relations).toMatchObject([{ targetEntityId: "marcos", label: "irmã de" }]);
    // The button is disabled again; the keyboard is ready for the next relation's label.
    expect(document.activeElement).toBe(label);
  });

  it("adds a public field named in the language of the moment and toggles it private", () => {
    LocaleStore.getState().setLocale("en");
    render(<ShownEntity id="ana" />);
    const addField = screen.getAllByRole("button", { name: "+" })[0];
    addField.focus();
    fireEvent.click(addField);
    expect(entity("ana")!.customFields).toEqual([{ label: "Field", value: "" }]);
    // The keyboard is in the new field's label, its text ready to be typed over.
    const label = document.querySelector<HTMLInputElement>(".custom-field-label")!;
    expect(document.activeElement).toBe(label);
    expect([label.selectionStart, label.selectionEnd]).toEqual([0, "Field".length]);
    fireEvent.click(screen.getByRole("button", { name: "Goes into the exported glossary" }));
    expect(entity("ana")!.customFields).toEqual([{ label: "Field", value: "", private: true }]);
  });

  it("lists backlinks and a timeline in reading order that open the chapter at the entity", () => {
    render(<ShownEntity id="ana" />);
    expect(document.querySelector(".backlink-excerpt")!.textContent).toBe('"Viu Ana"');
    const chips = [...document.querySelectorAll(".timeline-chip")];
    expect(chips.map((chip) => [chip.textContent, chip.getAttribute("role")])).toEqual([
      ["(sem título)", null],
      ["Depois", "button"],
    ]);
    // What opens takes the keyboard: the item that opened it goes with the page.
    const atAna = { type: "chapter", id: "c1", highlightEntityId: "ana", focus: true };
    fireEvent.keyDown(chips[1], { key: "Enter" });
    expect(NavigationRequestStore.getState().requested).toEqual(atAna);
    NavigationRequestStore.getState().clearRequest();
    fireEvent.keyDown(document.querySelector(".backlink-item")!, { key: "Enter" });
    expect(NavigationRequestStore.getState().requested).toEqual(atAna);
  });

  it("shows a name of a megabyte cut, in its field and in a relation to it, and keeps the stored name", () => {
    const long = "Navegante ".repeat(100_000);
    act(() => universeStore.getState().updateEntity("mara", { name: long }));
    act(() => universeStore.getState().updateEntity("ana", { relations: [{ id: "r", targetEntityId: "mara", label: "filha" }] }));
    render(<ShownEntity id="mara" />);
    const field = document.querySelector<HTMLTextAreaElement>(".entity-name-input")!;
    expect(field.value).toBe(`${long.slice(0, 1000)}…`);
    cleanup();
    render(<ShownEntity id="ana" />);
    expect(document.querySelector(".relation-row")!.textContent!.length).toBeLessThan(1100);
    expect(entity("mara")!.name).toBe(long);
  });

  it("deletes the entity only when the question is answered yes", async () => {
    const answers = [false, true];
    const disconnect = connectConfirmHost((question) => question.answer(answers.shift()!));
    try {
      render(<ShownEntity id="ana" />);
      const deleteButton = screen.getByRole("button", { name: "Excluir entidade" });
      await act(async () => fireEvent.click(deleteButton));
      expect(entity("ana")).toBeDefined();
      expect(onDeleted).not.toHaveBeenCalled();
      await act(async () => fireEvent.click(deleteButton));
      expect(entity("ana")).toBeUndefined();
      expect(onDeleted).toHaveBeenCalledTimes(1);
    } finally {
      disconnect();
    }
  });
});
