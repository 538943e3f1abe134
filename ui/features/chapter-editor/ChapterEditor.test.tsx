import { act, cleanup, render } from "@testing-library/react";
import type { Editor } from "@tiptap/core";
import { Node as ProseMirrorNode } from "@tiptap/pm/model";
import { TextSelection } from "@tiptap/pm/state";
import { registerCustomProtocol, registerTokenPlugin, reset as resetLinkFinder, test as isLink } from "linkifyjs";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { NavigationRequestStore } from "../../frame/NavigationRequestStore";
import { forgetIdleWork, pageIdle } from "../../frame/testIdleMoments";
import { docPlainText } from "../rich-text/docPlainText";
import type { RichTextDocument, RichTextNode } from "../rich-text/RichTextDocument";
import { doc, mention, paragraph, text } from "../rich-text/testDocuments";
import { universeStore } from "../universe/store";
import { testEntity, testUniverse } from "../universe/testUniverse";
import ChapterEditor, { type ChapterEditorProps } from "./ChapterEditor";
import { replaceAsUndoableStep } from "./undoableReplacement";
import { stubEditorLayout } from "./testEditorLayout";

vi.mock("../../frame/whenIdle", () => import("../../frame/testIdleMoments").then((idle) => idle.idleMomentsModule));

// jsdom lays nothing out; the editor only needs what it asks of the layout to exist.
beforeAll(stubEditorLayout);

beforeEach(() => {
  universeStore.getState().setUniverse(
    testUniverse({
      entities: [testEntity("maria", "Maria Clara", { summary: "A mãe" }), testEntity("joana", "Joana", { aliases: ["Jô"] })],
    }),
    "/a.fabulano",
  );
  NavigationRequestStore.setState({ requested: null, highlightedEntityId: null });
});
afterEach(cleanup);

function mountEditor(props: Partial<ChapterEditorProps> & { content: RichTextDocument }) {
  const onChange = vi.fn<(content: RichTextDocument) => void>();
  const view = render(<ChapterEditor onChange={onChange} {...props} />);
  const editor = (view.container.querySelector(".ProseMirror") as unknown as { editor: Editor }).editor;
  const rerender = (next: Partial<ChapterEditorProps>) =>
    view.rerender(<ChapterEditor onChange={onChange} {...props} {...next} />);
  return { editor, onChange, rerender };
}

/** Types at the end of the last paragraph, as one transaction per call. */
async function typeAtEnd(editor: Editor, typed: string | RichTextNode) {
  await act(async () => {
    editor
      .chain()
      .setTextSelection(editor.state.doc.content.size - 1)
      .insertContent(typed)
      .run();
  });
}

async function press(editor: Editor, key: string, modifiers: KeyboardEventInit = {}) {
  await act(async () => {
    editor.view.dom.dispatchEvent(new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true, ...modifiers }));
  });
}

/** Types at the caret as the keyboard does: each character is offered to the editor's text-input handlers first. */
async function typeKeys(editor: Editor, typed: string) {
  for (const character of typed) {
    await act(async () => {
      const { view } = editor;
      const { from, to } = view.state.selection;
      const insert = () => view.state.tr.insertText(character, from, to);
      if (!view.someProp("handleTextInput", (handle) => handle(view, from, to, character, insert))) view.dispatch(insert());
    });
  }
}

const popup = () => document.querySelector(".mention-popup");
const lastParagraph = (editor: Editor) => editor.getJSON().content!.at(-1)!;

describe("ChapterEditor with a long text", () => {
  // A long chapter costs its layout once per build of its paragraphs, so they are built once on the way in
  // and not again on the way out.
  it("builds the paragraphs once when it opens and not again when it closes", async () => {
    const paragraphs = Array.from({ length: 40 }, (_, index) => paragraph(text(`parágrafo ${index}`), mention("maria")));
    const created = vi.spyOn(document, "createElement");
    const built = () => created.mock.calls.filter(([tag]) => tag === "p").length;
    const { editor, onChange } = mountEditor({ content: doc(...paragraphs) });
    await act(async () => {});
    expect(editor.state.doc.childCount).toBe(40);
    expect(document.querySelectorAll(".ProseMirror p")).toHaveLength(40);
    const opening = built();
    cleanup();
    const closing = built() - opening;
    created.mockRestore();

    expect(opening).toBeLessThan(40 + 5);
    expect(closing).toBeLessThan(5);
    expect(onChange).not.toHaveBeenCalled();
  });

  // Each reading of a long text, and each schema made for one, is time before the text shows.
  it("reads the stored text once when it opens, straight into the editor's own document", async () => {
    const content = doc(...Array.from({ length: 40 }, (_, index) => paragraph(text(`parágrafo ${index}`), mention("maria"))));
    const read = vi.spyOn(ProseMirrorNode, "fromJSON");
    const written = vi.spyOn(ProseMirrorNode.prototype, "toJSON");
    const { editor, onChange } = mountEditor({ content });
    await act(async () => {});
    const wholeTexts = read.mock.calls.filter(([, json]) => (json as RichTextDocument).content?.length === 40);
    const textsWritten = written.mock.contexts.filter((node) => (node as ProseMirrorNode).childCount === 40);
    read.mockRestore();
    written.mockRestore();

    expect(wholeTexts).toHaveLength(1);
    expect(textsWritten).toHaveLength(0);
    expect(editor.isEditable).toBe(true);
    expect(editor.getJSON()).toEqual(content);
    expect(onChange).not.toHaveBeenCalled();
  });
});

describe("ChapterEditor web addresses", () => {
  beforeEach(() => {
    resetLinkFinder();
    forgetIdleWork();
  });

  it("has the finder of typed addresses built while the page is idle after it opens, not by a typed space", async () => {
    const builds = vi.fn();
    registerTokenPlugin("counter", builds);
    const { editor } = mountEditor({ content: doc(paragraph(text("Era uma vez"))) });
    expect(builds).not.toHaveBeenCalled();
    await act(pageIdle);
    expect(builds).toHaveBeenCalledTimes(1);

    await typeAtEnd(editor, " www.fabulanos.com.br");
    await typeAtEnd(editor, " ");
    expect(builds).toHaveBeenCalledTimes(1);
    expect(editor.getJSON().content?.[0].content?.[1]).toMatchObject({ text: "www.fabulanos.com.br", marks: [{ type: "link" }] });
  });

  it("keeps the finder as it was built when it closes, for the next text opened", async () => {
    registerCustomProtocol("fabulanos");
    const { editor } = mountEditor({ content: doc(paragraph(text("Era uma vez"))) });
    await act(pageIdle);
    cleanup();
    // The framework destroys an editor a moment after it leaves the page.
    await act(() => new Promise((resolve) => setTimeout(resolve, 20)));
    expect(editor.isDestroyed).toBe(true);
    expect(isLink("fabulanos://capitulo")).toBe(true);
  });
});

describe("ChapterEditor content from outside", () => {
  it.each([
    ["opened", (content: RichTextDocument) => mountEditor({ content }).editor],
    [
      "replacing another",
      (content: RichTextDocument) => {
        const { editor, rerender } = mountEditor({ content: doc(paragraph(text("Antes"))) });
        rerender({ content });
        return editor;
      },
    ],
  ])("shows a text %s as it is stored, a web address ending its first paragraph left unlinked", async (_, show) => {
    const content = doc(paragraph(text("Veja exemplo.com")), paragraph(text("O fim.")));
    const editor = show(content);
    await act(async () => undefined);
    expect(editor.getJSON()).toEqual(content);
  });

  it("shows a replaced document without reporting it, and edits continue from it", async () => {
    const { editor, onChange, rerender } = mountEditor({ content: doc(paragraph(text("antes"))) });
    rerender({ content: doc(paragraph(text("restaurado"))) });
    expect(editor.getText()).toBe("restaurado");
    expect(onChange).not.toHaveBeenCalled();

    await typeAtEnd(editor, "!");
    expect(onChange).toHaveBeenCalledTimes(1);
    expect(onChange.mock.lastCall![0]).toEqual(doc(paragraph(text("restaurado!"))));
    await act(async () => {
      editor.commands.undo();
      editor.commands.undo();
    });
    expect(editor.getText()).toBe("restaurado");
  });

  it("shows a restored version as one undoable step: undo brings back the text it replaced", async () => {
    const { editor, onChange, rerender } = mountEditor({ content: doc(paragraph(text("salvo"))) });
    await typeAtEnd(editor, " e não salvo");
    const restored = doc(paragraph(text("versão antiga")));
    replaceAsUndoableStep(restored);
    rerender({ content: restored });
    expect(editor.getText()).toBe("versão antiga");
    expect(onChange).toHaveBeenCalledTimes(1);
    // The history panel that restored it has gone with the keyboard; the restored text takes it.
    expect(editor.isFocused).toBe(true);

    await act(async () => {
      editor.commands.undo();
    });
    expect(editor.getText()).toBe("salvo e não salvo");
    expect(onChange.mock.lastCall![0]).toEqual(doc(paragraph(text("salvo e não salvo"))));
  });

  it("leaves the keyboard where the writer put it while a version was being restored", async () => {
    const { rerender } = mountEditor({ content: doc(paragraph(text("salvo"))) });
    const title = document.body.appendChild(document.createElement("input"));
    title.focus();
    const restored = doc(paragraph(text("versão antiga")));
    replaceAsUndoableStep(restored);
    rerender({ content: restored });
    expect(document.activeElement).toBe(title);
    title.remove();
  });

  it("ignores a late echo of a document it produced itself", async () => {
    const { editor, onChange, rerender } = mountEditor({ content: doc(paragraph(text("a"))) });
    await typeAtEnd(editor, "b");
    const first = onChange.mock.lastCall![0];
    await typeAtEnd(editor, "c");
    const second = onChange.mock.lastCall![0];
    rerender({ content: second });
    rerender({ content: first });
    expect(editor.getText()).toBe("abc");
    expect(onChange).toHaveBeenCalledTimes(2);
  });

  it("hands out the whole document, sharing the blocks that did not change", async () => {
    const { editor, onChange } = mountEditor({
      content: doc(paragraph(text("um")), paragraph(text("dois", "bold")), paragraph(text("três"))),
    });
    await typeAtEnd(editor, "!");
    const first = onChange.mock.lastCall![0];
    await act(async () => {
      editor.chain().setTextSelection(3).insertContent(mention("joana")).run();
    });
    const second = onChange.mock.lastCall![0];
    expect(second).toEqual(editor.getJSON());
    expect(second.content![0]).not.toBe(first.content![0]);
    expect(second.content!.slice(1)).toEqual(first.content!.slice(1));
    expect(second.content![1]).toBe(first.content![1]);
  });

  it.each([
    ["it opened with", false],
    ["restored from outside", true],
  ])("hands out the blocks of a text %s as they were stored until they change", async (_, restored) => {
    // The last block writes its keys in another order than the editor does: it is not the editor's JSON of it.
    const reordered = { content: [{ text: "três", type: "text" }], type: "paragraph" } as RichTextNode;
    const stored = doc(paragraph(text("um")), paragraph(text("dois "), mention("joana")), reordered);
    const { editor, onChange, rerender } = mountEditor({ content: restored ? doc(paragraph(text("a"))) : stored });
    if (restored) rerender({ content: stored });
    await act(async () => {
      editor.chain().setTextSelection(3).insertContent("!").run();
    });
    const handed = onChange.mock.lastCall![0];
    expect(JSON.stringify(handed)).toBe(JSON.stringify(editor.getJSON()));
    expect(handed.content![1]).toBe(stored.content![1]);
    expect(handed.content![2]).not.toBe(reordered);
  });

  it.each([
    ["a heading", { type: "heading", attrs: { level: 2 }, content: [text("Fim")] }],
    ["a list", { type: "bulletList", content: [{ type: "listItem", content: [paragraph(text("item"))] }] }],
  ])("reports nothing when a text ending in %s is only clicked, then reports the next edit", async (_, last) => {
    const { editor, onChange } = mountEditor({ content: doc(paragraph(text("um")), last as RichTextNode) });
    await act(async () => {
      editor.commands.focus();
      editor.commands.setTextSelection(2);
    });
    expect(onChange).not.toHaveBeenCalled();

    await typeAtEnd(editor, "!");
    expect(onChange).toHaveBeenCalledTimes(1);
    expect(onChange.mock.lastCall![0].content!.at(-1)).toEqual(paragraph(text("!")));
  });

  it("opens a text it cannot represent read-only and never writes it back", async () => {
    const foreign: RichTextDocument = doc(paragraph(text("Capítulo "), mention("maria")), {
      type: "table",
      content: [{ type: "tableRow", content: [text("uma célula")] }],
    });
    const { editor, onChange, rerender } = mountEditor({ content: foreign });
    expect(editor.isEditable).toBe(false);
    expect(editor.getText({ blockSeparator: "|" })).toBe("Capítulo |uma célula");

    await typeAtEnd(editor, "x");
    await act(async () => (document.querySelector(".editor-toolbar-button") as HTMLButtonElement).click());
    expect(onChange).not.toHaveBeenCalled();

    rerender({ content: doc(paragraph(text("legível"))) });
    expect(editor.isEditable).toBe(true);
    await typeAtEnd(editor, "!");
    expect(onChange).toHaveBeenCalledTimes(1);
  });
});

describe("ChapterEditor mentions", () => {
  it.each<[string, RichTextNode[], boolean]>([
    ["at the start of a paragraph", [], true],
    ["after a space", [text("Era ")], true],
    ["right after a chip", [mention("joana")], true],
    ["right after a bold word", [text("Era", "bold")], true],
    ["directly after a letter", [text("Era")], false],
  ])("opens the popup on [[ %s", async (_name, before, opens) => {
    const { editor } = mountEditor({ content: doc(paragraph(...before)) });
    await act(async () => {
      // A text node of its own, as after the user turned bold off.
      const end = editor.state.doc.content.size - 1;
      const tr = editor.state.tr.setSelection(TextSelection.create(editor.state.doc, end));
      editor.view.dispatch(tr.replaceSelectionWith(editor.schema.text("[["), false));
    });
    expect(popup() !== null).toBe(opens);
  });

  it("links the chosen entity with the label part and one space, replacing what was typed", async () => {
    const { editor, onChange } = mountEditor({ content: doc(paragraph(text("Disse "))) });
    await typeAtEnd(editor, "[[a mãe::maria c");
    expect(popup()!.querySelector(".mention-popup-header")!.textContent).toBe(
      'exibir "a mãe" · vincular a "maria c" · 1 resultado(s)',
    );
    expect(popup()!.querySelector(".mention-item-summary")!.textContent).toBe("A mãe");
    await press(editor, "Enter");
    expect(lastParagraph(editor)).toEqual(paragraph(text("Disse "), mention("maria", "a mãe"), text(" ")));
    expect(onChange.mock.lastCall![0]).toEqual(editor.getJSON());
    expect(popup()).toBeNull();
    expect(document.querySelector(".entity-mention")!.textContent).toBe("a mãe");
  });

  it("takes a space typed right after a chosen mention for the one the mention brought", async () => {
    const { editor } = mountEditor({ content: doc(paragraph(text("Disse "))) });
    await typeAtEnd(editor, "[[jo");
    await press(editor, "Enter");
    await typeKeys(editor, " que sim");
    expect(lastParagraph(editor)).toEqual(paragraph(text("Disse "), mention("joana"), text(" que sim")));
  });

  it.each<[string, RichTextNode[], number, RichTextNode[]]>([
    ["between a chip and its space", [mention("joana"), text(" disse")], 2, [mention("joana"), text(" .disse")]],
    ["after a chip's space, before the words on", [mention("joana"), text(" disse")], 3, [mention("joana"), text(" .disse")]],
    ["after a space that follows a word", [text("Era "), text("vez", "bold")], 5, [text("Era  ."), text("vez", "bold")]],
    ["right after a chip with no space of its own", [mention("joana"), text("!")], 2, [mention("joana"), text(" .!")]],
  ])("a space typed %s", async (_, before, caret, after) => {
    const { editor } = mountEditor({ content: doc(paragraph(...before)) });
    await act(async () => {
      editor.commands.setTextSelection(caret);
    });
    await typeKeys(editor, " .");
    expect(lastParagraph(editor)).toEqual(paragraph(...after));
  });

  it("keeps a trigger closed with Escape while the user types on after it", async () => {
    const { editor } = mountEditor({ content: doc(paragraph()) });
    await typeAtEnd(editor, "[[Jo");
    await press(editor, "Escape");
    expect(popup()).toBeNull();
    await typeAtEnd(editor, "a");
    expect(popup()).toBeNull();
    await typeAtEnd(editor, " [[");
    expect(popup()).not.toBeNull();
  });

  it("creates an entity in the chosen category from the create row", async () => {
    const { editor } = mountEditor({ content: doc(paragraph()) });
    await typeAtEnd(editor, "[[ Nova ");
    await press(editor, "ArrowUp");
    expect(popup()!.querySelector(".highlighted")!.textContent).toBe('+ criar entidade " Nova "');
    await press(editor, "Enter");
    expect(popup()!.querySelector(".category-pill.highlighted")!.textContent).toBe("Personagem");
    await press(editor, "Enter");
    const created = universeStore.getState().universe!.entities[2];
    expect(created).toMatchObject({ name: "Nova", categoryId: "people" });
    expect(lastParagraph(editor)).toEqual(paragraph(mention(created.id), text(" ")));
  });

  it("lists matches by name or alias, wrapping the highlight from the first row to the create row", async () => {
    const { editor } = mountEditor({ content: doc(paragraph()) });
    await typeAtEnd(editor, "[[jô");
    const rows = () => [...popup()!.querySelectorAll(".mention-item")].map((row) => row.className);
    expect(rows()).toEqual(["mention-item highlighted", "mention-item mention-create"]);
    await press(editor, "ArrowDown");
    await press(editor, "ArrowDown");
    expect(rows()).toEqual(["mention-item highlighted", "mention-item mention-create"]);
  });
});

// The editor takes the focus on the frame after it is asked to.
const framesPassed = () => act(async () => new Promise((done) => setTimeout(done, 50)));

describe("ChapterEditor opened at a search match", () => {
  const found = () => [...document.querySelectorAll(".found-match")].map((mark) => mark.textContent);

  it("puts the caret at the match, as search read the text, marks it and takes the keyboard", async () => {
    const content = doc(paragraph(text("Viu "), mention("maria"), text(" no porto.")), paragraph(text("Depois, o mapa.")));
    // "Viu  Maria Clara  no porto.  Depois, o mapa.", as search reads it.
    const start = docPlainText(content, (id) => (id === "maria" ? "Maria Clara" : ""))
      .trim()
      .indexOf("mapa");
    const { editor } = mountEditor({ content, revealMatch: { start, end: start + 4 } });
    await framesPassed();
    const { from, empty } = editor.state.selection;
    expect(empty).toBe(true);
    expect(editor.state.doc.textBetween(from, from + 4)).toBe("mapa");
    expect(found()).toEqual(["mapa"]);
    expect(editor.isFocused).toBe(true);
  });

  it.each([
    ["an edit", (editor: Editor) => typeAtEnd(editor, "!"), "Depois, o mapa.!"],
    ["a key that only moves the caret", (editor: Editor) => press(editor, "ArrowRight"), "Depois, o mapa."],
    [
      "a click",
      (editor: Editor) =>
        act(async () => {
          editor.view.dom.dispatchEvent(new MouseEvent("mousedown", { bubbles: true }));
        }),
      "Depois, o mapa.",
    ],
  ])("drops the mark at the next step: %s", async (_, step, lastText) => {
    const content = doc(paragraph(text("Depois, o mapa.")));
    const { editor } = mountEditor({ content, revealMatch: { start: 10, end: 14 } });
    await framesPassed();
    await step(editor);
    expect(found()).toEqual([]);
    expect(editor.state.doc.lastChild!.textContent).toBe(lastText);
  });

  it("only takes the keyboard when asked to, without a match", async () => {
    const { editor } = mountEditor({ content: doc(paragraph(text("Era uma vez."))), focusOnOpen: true });
    await framesPassed();
    expect(editor.isFocused).toBe(true);
    expect(editor.state.selection.empty).toBe(true);
  });

  it("opened at an entity's mentions, puts the caret right after its first one", async () => {
    const content = doc(
      paragraph(text("Viu "), mention("joana"), text(" e "), mention("maria"), text(" no porto.")),
      paragraph(mention("maria")),
    );
    const { editor } = mountEditor({ content, highlightEntityId: "maria", focusOnOpen: true });
    await framesPassed();
    expect(editor.isFocused).toBe(true);
    const { $from, empty } = editor.state.selection;
    expect(empty).toBe(true);
    expect($from.nodeBefore?.attrs.entityId).toBe("maria");
    expect($from.nodeAfter?.text).toBe(" no porto.");
  });

  it("leaves the keyboard in a field outside it that already holds it, such as the chapter's title", async () => {
    const title = document.body.appendChild(document.createElement("input"));
    title.focus();
    const { editor } = mountEditor({ content: doc(paragraph(text("Era uma vez."))), focusOnOpen: true });
    await framesPassed();
    expect(document.activeElement).toBe(title);
    expect(editor.isFocused).toBe(false);
    title.remove();
  });
});

/** "Viu Maria ontem" with "Maria" selected and made an entity with Ctrl+Shift+E. */
async function entityMadeOfMaria(create: (name: string) => string) {
  const { editor } = mountEditor({
    content: doc(paragraph(text("Viu Maria ontem"))),
    onCreateEntityFromSelection: create,
  });
  await act(async () => {
    editor.commands.setTextSelection({ from: 5, to: 10 });
  });
  await press(editor, "E", { ctrlKey: true, shiftKey: true });
  return editor;
}

describe("ChapterEditor selection actions", () => {
  it("makes the selected name a chip of a new entity with Ctrl+Shift+E", async () => {
    const create = vi.fn(() => "novo");
    const editor = await entityMadeOfMaria(create);
    expect(create).toHaveBeenCalledWith("Maria");
    expect(lastParagraph(editor)).toEqual(paragraph(text("Viu "), mention("novo"), text(" ontem")));
  });

  it("takes the new entity back with the one undo that takes its chip back, and redo brings both", async () => {
    const editor = await entityMadeOfMaria((name) => universeStore.getState().addEntity("people", name).id);
    const names = () => universeStore.getState().universe!.entities.map((entity) => entity.name);
    const made = universeStore.getState().universe!.entities.at(-1)!;
    expect(names()).toEqual(["Maria Clara", "Joana", "Maria"]);

    await act(async () => void editor.commands.undo());
    expect(lastParagraph(editor)).toEqual(paragraph(text("Viu Maria ontem")));
    expect(names()).toEqual(["Maria Clara", "Joana"]);

    await act(async () => void editor.commands.redo());
    expect(lastParagraph(editor)).toEqual(paragraph(text("Viu "), mention(made.id), text(" ontem")));
    expect(universeStore.getState().universe!.entities.at(-1)).toBe(made);
  });

  it("shares the selection with mentions as their current names, never their labels", async () => {
    const share = vi.fn();
    const { editor } = mountEditor({
      content: doc(paragraph(text("Viu "), mention("maria", "a mãe"), text(" e "), mention("gone"))),
      onShareQuote: share,
    });
    await act(async () => {
      editor.commands.selectAll();
    });
    await act(async () => (document.querySelector(".editor-toolbar-share") as HTMLButtonElement).click());
    expect(share).toHaveBeenCalledWith("Viu Maria Clara e (entidade removida)");
  });
});

describe("ChapterEditor chips", () => {
  // The text's first layout is the long part of opening a long chapter; a chip named only after it lays out
  // its paragraph again.
  it("are drawn with their names by the step that builds the text", async () => {
    const { editor } = mountEditor({ content: doc(paragraph(text("O começo"))) });
    await act(async () => undefined);
    editor.commands.setContent(doc(paragraph(text("Com "), mention("joana"), text(" e "), mention("gone", "a outra"))));
    const chips = [...document.querySelectorAll(".chapter-editor-content .entity-mention")];
    expect(chips.map((chip) => chip.textContent)).toEqual(["Joana", "a outra"]);
    await act(async () => undefined);
  });

  it("follow their entity, open it on a click and read as removed once it is gone", async () => {
    mountEditor({ content: doc(paragraph(mention("joana"), text(" e "), mention("gone"), mention("gone", "a outra"))) });
    await act(async () => undefined);
    const chips = () => [...document.querySelectorAll(".entity-mention")];
    expect(chips().map((chip) => [chip.textContent, chip.className])).toEqual([
      ["Joana", "entity-mention"],
      ["entidade removida", "entity-mention entity-mention-broken"],
      ["a outra", "entity-mention entity-mention-broken"],
    ]);
    await act(async () => universeStore.getState().updateEntity("joana", { name: "Joana Dark" }));
    expect(chips()[0].textContent).toBe("Joana Dark");
    await act(async () => (chips()[0] as HTMLElement).click());
    expect(NavigationRequestStore.getState().requested).toEqual({ type: "entity", id: "joana" });
  });

  it("highlights every chip of the entity for 2600 ms when asked for its first mention", async () => {
    const content = doc(paragraph(mention("maria"), text(" e "), mention("joana"), mention("maria", "ela")));
    const { rerender } = mountEditor({ content });
    await act(async () => undefined);
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "requestAnimationFrame", "cancelAnimationFrame"] });
    try {
      rerender({ highlightEntityId: "maria" });
      expect(NavigationRequestStore.getState().highlightedEntityId).toBe("maria");
      const found = [...document.querySelectorAll(".entity-mention-found")].map((chip) => chip.textContent);
      expect(found).toEqual(["Maria Clara", "ela"]);
      await act(async () => vi.advanceTimersByTime(2600));
      expect(NavigationRequestStore.getState().highlightedEntityId).toBeNull();

      rerender({ highlightEntityId: "joana" });
      expect(NavigationRequestStore.getState().highlightedEntityId).toBe("joana");
      rerender({ highlightEntityId: null });
      expect(NavigationRequestStore.getState().highlightedEntityId).toBeNull();
      await act(async () => vi.advanceTimersByTime(2600));
      expect(vi.getTimerCount()).toBe(0);
    } finally {
      vi.useRealTimers();
    }
  });

  it("gives up quietly when no chip of the entity is drawn", async () => {
    vi.useFakeTimers({ toFake: ["requestAnimationFrame", "cancelAnimationFrame"] });
    try {
      mountEditor({ content: doc(paragraph(text("nada"))), highlightEntityId: "maria" });
      await act(async () => vi.advanceTimersByTime(16 * 40));
      expect(vi.getTimerCount()).toBe(0);
      expect(NavigationRequestStore.getState().highlightedEntityId).toBeNull();
    } finally {
      vi.useRealTimers();
    }
  });
});
