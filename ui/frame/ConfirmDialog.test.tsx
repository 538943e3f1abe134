import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { askChoice, askConfirm, type ConfirmAnswer, type ConfirmOptions } from "./askConfirm";
import { ConfirmDialog } from "./ConfirmDialog";
import { Modal } from "./Modal";

afterEach(cleanup);

const OPTIONS: ConfirmOptions = { title: "Excluir capítulo", kind: "warning" };

/** Asks on the mounted dialog and reports whether, and how, the question was answered. */
async function ask(body = "Excluir o capítulo?", options = OPTIONS) {
  const outcome: { answer?: boolean } = {};
  let answered!: Promise<boolean>;
  await act(async () => {
    answered = askConfirm(body, options);
    void answered.then((yes) => (outcome.answer = yes));
  });
  return { outcome, answered };
}

const pressKey = (key: string, init: KeyboardEventInit = {}) => fireEvent.keyDown(window, { key, ...init });
const releaseKey = (key: string) => fireEvent.keyUp(window, { key });

// The question about another world's copy, with its three named answers.
async function askAboutCopy() {
  let answered!: Promise<ConfirmAnswer>;
  await act(async () => {
    answered = askChoice("Abrir as alterações de “Outro”?", {
      title: "Recuperar",
      kind: "question",
      cancelLabel: "Guardar para depois",
      alternativeLabel: "Descartar alterações",
      confirmLabel: "Abrir alterações",
    });
  });
  return { answered };
}

describe("askConfirm", () => {
  it("answers no at once and shows nothing when no dialog is mounted", async () => {
    const answered = askConfirm("Recuperar?", OPTIONS);
    const first = await Promise.race([answered, new Promise((resolve) => setTimeout(() => resolve("pending"), 0))]);
    expect(first).toBe(false);
    expect(document.body.innerHTML).toBe("");
  });

  it("answers no at once over the start screen, where only questions with named answers show", async () => {
    render(<ConfirmDialog scope="named answers only" />);
    expect(await askConfirm("Recuperar?", OPTIONS)).toBe(false);
    await askAboutCopy();
    expect(screen.getByRole("dialog", { name: "Recuperar" })).toBeTruthy();
  });

  it("keeps a question on screen while the screen below it changes", async () => {
    const { rerender } = render(<ConfirmDialog scope="named answers only" />);
    const { answered } = await askAboutCopy();
    rerender(<ConfirmDialog scope="every question" />);
    fireEvent.click(screen.getByRole("button", { name: "Abrir alterações" }));
    expect(await answered).toBe(true);
  });

  it("asks no longer once the dialog has gone away", async () => {
    const { unmount } = render(<ConfirmDialog />);
    unmount();
    expect(await askConfirm("Recuperar?", OPTIONS)).toBe(false);
  });
});

describe("ConfirmDialog", () => {
  it("shows the question with its title as the dialog's name and a danger button for a warning", async () => {
    render(<ConfirmDialog />);
    await ask("Isto não pode ser desfeito.", { ...OPTIONS, confirmLabel: "Excluir" });
    const dialog = screen.getByRole("dialog", { name: "Excluir capítulo" });
    expect(dialog.getAttribute("aria-modal")).toBe("true");
    expect(dialog.textContent).toContain("Isto não pode ser desfeito.");
    const buttons = screen.getAllByRole("button");
    expect(buttons.map((button) => [button.textContent, button.className])).toEqual([
      ["Cancelar", "form-button-secondary"],
      ["Excluir", "form-button-danger"],
    ]);
  });

  it("labels the yes button with the confirm text when no label is given", async () => {
    render(<ConfirmDialog />);
    await ask("Continuar?", { title: "Pergunta", kind: "info" });
    expect(screen.getByRole("button", { name: "Confirmar" }).className).toBe("form-button-primary");
  });

  it.each([
    ["Enter", true],
    ["Escape", false],
  ])("%s answers %s, even with the focus on the no button", async (key, expected) => {
    render(<ConfirmDialog />);
    const { answered } = await ask();
    screen.getByRole("button", { name: "Cancelar" }).focus();
    act(() => void pressKey(key));
    expect(await answered).toBe(expected);
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it.each([
    ["Cancelar", false],
    ["Confirmar", true],
  ])("the %s button answers %s", async (name, expected) => {
    render(<ConfirmDialog />);
    const { answered } = await ask("Continuar?", { title: "Pergunta", kind: "warning" });
    fireEvent.click(screen.getByRole("button", { name }));
    expect(await answered).toBe(expected);
  });

  it.each([
    ["Guardar para depois", false],
    ["Descartar alterações", "alternative"],
    ["Abrir alterações", true],
    ["Escape", false],
  ])("a question with a third answer: %s answers %s", async (how, expected) => {
    render(<ConfirmDialog />);
    const { answered } = await askAboutCopy();
    expect(screen.getAllByRole("button").map((button) => [button.textContent, button.className])).toEqual([
      ["Guardar para depois", "form-button-secondary"],
      ["Descartar alterações", "form-button-danger"],
      ["Abrir alterações", "form-button-primary"],
    ]);
    act(() => void (how === "Escape" ? pressKey(how) : fireEvent.click(screen.getByRole("button", { name: how }))));
    expect(await answered).toBe(expected);
  });

  it("keeps every key press from the page behind it, typed characters included", async () => {
    const behind = vi.fn();
    render(
      <>
        <ConfirmDialog />
        <input aria-label="editor" onKeyDown={behind} />
      </>,
    );
    // Registered after the dialog's own listener, on the same target and phase.
    window.addEventListener("keydown", behind, true);
    window.addEventListener("keydown", behind);
    document.addEventListener("keydown", behind, true);
    const { outcome } = await ask();
    const typed = ["a", "s", "Tab", " "].map((key) => pressKey(key, { ctrlKey: key === "s" }));
    const inField = fireEvent.keyDown(screen.getByLabelText("editor"), { key: "x" });
    window.removeEventListener("keydown", behind, true);
    window.removeEventListener("keydown", behind);
    document.removeEventListener("keydown", behind, true);
    expect(behind).not.toHaveBeenCalled();
    // fireEvent reports false when the default action was prevented.
    expect([...typed, inField]).toEqual([false, false, false, false, false]);
    expect(outcome.answer).toBeUndefined();
  });

  it("lets keys through again once answered", async () => {
    const behind = vi.fn();
    render(<ConfirmDialog />);
    await ask();
    act(() => void pressKey("Escape"));
    window.addEventListener("keydown", behind);
    pressKey("s", { ctrlKey: true });
    window.removeEventListener("keydown", behind);
    expect(behind).toHaveBeenCalledOnce();
  });

  it("takes Escape for itself when asked from inside a modal", async () => {
    const onClose = vi.fn();
    render(
      <>
        <ConfirmDialog />
        <Modal title="Categoria" onClose={onClose}>
          formulário
        </Modal>
      </>,
    );
    const { answered } = await ask();
    act(() => void pressKey("Escape"));
    expect(await answered).toBe(false);
    expect(onClose).not.toHaveBeenCalled();
    expect(screen.getByRole("dialog", { name: "Categoria" })).toBeTruthy();
  });

  it.each([
    ["Enter", true],
    ["Escape", false],
  ])("never lets one held %s answer two questions", async (key, expected) => {
    render(<ConfirmDialog />);
    const first = await ask("Primeira?");
    act(() => void pressKey(key));
    expect(await first.answered).toBe(expected);

    const second = await ask("Segunda?");
    act(() => void pressKey(key, { repeat: true }));
    // Also without the repeat flag: the key has not been released since it answered.
    act(() => void pressKey(key));
    await Promise.resolve();
    expect(second.outcome.answer).toBeUndefined();

    releaseKey(key);
    act(() => void pressKey(key));
    expect(await second.answered).toBe(expected);
  });

  it("does not answer with an Enter already held when the question came up", async () => {
    render(<ConfirmDialog />);
    pressKey("Enter");
    const { outcome, answered } = await ask();
    act(() => void pressKey("Enter", { repeat: true }));
    await Promise.resolve();
    expect(outcome.answer).toBeUndefined();
    releaseKey("Enter");
    act(() => void pressKey("Enter"));
    expect(await answered).toBe(true);
  });

  // A repeat may come unmarked; a focused button clicks itself on Enter or Space.
  it.each([
    ["Space held on the screen behind, repeating unmarked", " ", (key: string) => pressKey(key)],
    [
      "Enter held since before it showed, clicking the focused button",
      "Enter",
      () => fireEvent.click(document.activeElement!, { detail: 0 }),
    ],
    [
      "Space held since before it showed, clicking the focused button",
      " ",
      () => fireEvent.click(document.activeElement!, { detail: 0 }),
    ],
  ])("takes no key pressed before it showed: %s", async (_, key, heldKeyActs) => {
    render(<ConfirmDialog />);
    pressKey(key);
    const { answered } = await askAboutCopy();
    const outcome: { answer?: ConfirmAnswer } = {};
    void answered.then((answer) => (outcome.answer = answer));
    act(() => void heldKeyActs(key));
    await Promise.resolve();
    expect(outcome.answer).toBeUndefined();
    releaseKey(key);
    act(() => void pressKey(key));
    expect(await answered).toBe(true);
  });

  it("takes a pointer's click while a key pressed before it is still down", async () => {
    render(<ConfirmDialog />);
    pressKey("Enter");
    const { answered } = await askAboutCopy();
    fireEvent.click(screen.getByText("Descartar alterações"), { detail: 1 });
    expect(await answered).toBe("alternative");
  });

  it("answers no to a question replaced by a later one, which then shows alone", async () => {
    render(<ConfirmDialog />);
    const first = await ask("Primeira?");
    const second = await ask("Segunda?");
    expect(await first.answered).toBe(false);
    expect(screen.getAllByRole("dialog")).toHaveLength(1);
    expect(screen.getByRole("dialog").textContent).toContain("Segunda?");
    act(() => void pressKey("Enter"));
    expect(await second.answered).toBe(true);
  });

  it("answers no to the question on screen when the dialog goes away", async () => {
    const { unmount } = render(<ConfirmDialog />);
    const { answered } = await ask();
    unmount();
    expect(await answered).toBe(false);
  });

  describe("a question with three named answers, from the keyboard", () => {
    it.each([
      [[], "Enter", true],
      [["Tab"], "Enter", false],
      [["Tab", "Tab"], "Enter", "alternative"],
      [["Tab", "Tab", "Tab"], "Enter", true],
      [["Shift+Tab"], "Enter", "alternative"],
      // As the web view names Shift+Tab on X11: the key unidentified, its code Tab.
      [["Shift+Unidentified"], "Enter", "alternative"],
      [["ArrowLeft", "ArrowLeft"], "Enter", false],
      [["ArrowRight", "ArrowDown"], " ", "alternative"],
      [["ArrowUp"], "Escape", false],
    ])("after %j, %j answers %s", async (moves, key, expected) => {
      render(<ConfirmDialog />);
      const { answered } = await askAboutCopy();
      expect(document.activeElement?.textContent).toBe("Abrir alterações");
      for (const move of moves) {
        const [modifier, name] = move.includes("+") ? move.split("+") : [undefined, move];
        const code = name === "Unidentified" ? "Tab" : undefined;
        act(() => void pressKey(name, { shiftKey: modifier === "Shift", code }));
        releaseKey(name);
      }
      act(() => void pressKey(key));
      expect(await answered).toBe(expected);
    });

    it("keeps Tab within its buttons and from the page behind", async () => {
      const behind = vi.fn();
      render(
        <>
          <ConfirmDialog />
          <input aria-label="editor" />
        </>,
      );
      window.addEventListener("keydown", behind);
      await askAboutCopy();
      for (let press = 0; press < 4; press++) act(() => void pressKey("Tab"));
      window.removeEventListener("keydown", behind);
      expect(behind).not.toHaveBeenCalled();
      expect(document.activeElement?.textContent).toBe("Guardar para depois");
    });
  });

  it("puts the keyboard in the main view's field once answered, when nothing had it before", async () => {
    render(
      <>
        <ConfirmDialog />
        <main className="main-panel">
          <button type="button">Compartilhar</button>
          <input aria-label="Título do capítulo" />
        </main>
      </>,
    );
    const { answered } = await ask();
    act(() => void pressKey("Enter"));
    await answered;
    await vi.waitFor(() => expect(document.activeElement).toBe(screen.getByLabelText("Título do capítulo")));
  });
});
