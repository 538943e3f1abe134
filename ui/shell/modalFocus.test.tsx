import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { SaveBeforeCloseDialog } from "../features/document-file/SaveBeforeCloseDialog";
import { OnboardingTour } from "../onboarding/OnboardingTour";
import { askConfirm } from "../frame/askConfirm";
import { ConfirmDialog } from "../frame/ConfirmDialog";
import { Modal } from "../frame/Modal";

afterEach(cleanup);

/** A page like the shell's: a text with the focus, and the dialog drawn beside it while `dialog` is given. */
function Page({ dialog }: { dialog?: ReactNode }) {
  return (
    <div className="app-shell">
      <ConfirmDialog />
      {dialog}
      <div className="app-body">
        <div contentEditable suppressContentEditableWarning aria-label="Capítulo">
          Texto
        </div>
        <button type="button">Compartilhar</button>
      </div>
    </div>
  );
}

interface OpenDialog {
  name: string;
  /** False for the question, which swallows every key but its answers: the focus stays where it is. */
  tabGoesRound: boolean;
  open(rerender: (page: ReactNode) => void): Promise<void>;
  close(rerender: (page: ReactNode) => void): Promise<void>;
}

const shownWhileOpen = (name: string, dialog: ReactNode): OpenDialog => ({
  name,
  tabGoesRound: true,
  open: async (rerender) => rerender(<Page dialog={dialog} />),
  close: async (rerender) => rerender(<Page />),
});

const DIALOGS: OpenDialog[] = [
  shownWhileOpen(
    "a modal card",
    <Modal title="Compartilhar" onClose={vi.fn()}>
      <button type="button">Salvar imagem</button>
    </Modal>,
  ),
  shownWhileOpen("the onboarding tour", <OnboardingTour soundEnabled onToggleSound={vi.fn()} onFinish={vi.fn()} />),
  shownWhileOpen(
    "the save-before-closing question",
    <SaveBeforeCloseDialog busy={false} onSave={vi.fn()} onDiscard={vi.fn()} onCancel={vi.fn()} />,
  ),
  {
    name: "a question",
    tabGoesRound: false,
    open: async () => {
      await act(async () => void askConfirm("Excluir?", { title: "Excluir capítulo", kind: "warning" }));
    },
    close: async () => {
      await act(async () => void fireEvent.keyDown(window, { key: "Escape" }));
    },
  },
];

const pressTab = (shiftKey = false) => fireEvent.keyDown(document.activeElement ?? document.body, { key: "Tab", shiftKey });

describe.each(DIALOGS)("$name", (dialog) => {
  async function openOverText() {
    const { rerender } = render(<Page />);
    const text = screen.getByLabelText("Capítulo");
    text.focus();
    await dialog.open(rerender);
    const card = screen.getByRole("dialog");
    return { rerender, text, card };
  }

  it("takes the focus and makes the page behind inert while it shows", async () => {
    const { text, card } = await openOverText();
    expect(card.contains(document.activeElement)).toBe(true);
    expect(text.closest("[inert]")).not.toBeNull();
    expect(card.closest("[inert]")).toBeNull();
  });

  it("keeps Tab and Shift+Tab among its own controls", async () => {
    const { card } = await openOverText();
    const controls = Array.from(card.querySelectorAll<HTMLElement>("button:not([disabled])"));
    const [first, last] = [controls[0], controls[controls.length - 1]];
    last.focus();
    pressTab();
    expect(document.activeElement).toBe(dialog.tabGoesRound ? first : last);
    first.focus();
    pressTab(true);
    expect(document.activeElement).toBe(dialog.tabGoesRound ? last : first);
  });

  it("gives the page and the focus back when it closes", async () => {
    const { rerender, text, card } = await openOverText();
    // Taken while it showed, so that only the dialog can give them back: the focus on one of its controls.
    card.querySelector<HTMLElement>("button:not([disabled])")?.focus();
    expect(document.activeElement).not.toBe(text);
    expect(text.closest("[inert]")).not.toBeNull();
    await dialog.close(rerender);
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(document.querySelector("[inert]")).toBeNull();
    expect(document.activeElement).toBe(text);
  });
});

describe("a question asked over a modal", () => {
  it("covers the modal while it shows and leaves it holding the page once answered", async () => {
    render(
      <Page
        dialog={
          <Modal title="Editar categoria" onClose={vi.fn()}>
            <button type="button">Excluir categoria</button>
          </Modal>
        }
      />,
    );
    const remove = screen.getByRole("button", { name: "Excluir categoria" });
    remove.focus();
    await act(async () => void askConfirm("Excluir?", { title: "Excluir categoria", kind: "warning" }));
    expect(remove.closest("[inert]")).not.toBeNull();
    await act(async () => void fireEvent.keyDown(window, { key: "Escape" }));
    expect(remove.closest("[inert]")).toBeNull();
    expect(screen.getByLabelText("Capítulo").closest("[inert]")).not.toBeNull();
    expect(document.activeElement).toBe(remove);
  });
});
