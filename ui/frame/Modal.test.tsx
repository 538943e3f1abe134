import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { Modal } from "./Modal";

afterEach(cleanup);

function renderModal() {
  const onClose = vi.fn();
  render(
    <Modal title="Nova categoria" onClose={onClose}>
      <input aria-label="Nome" />
    </Modal>,
  );
  const card = screen.getByRole("dialog", { name: "Nova categoria" });
  return { onClose, card, overlay: card.parentElement! };
}

describe("Modal", () => {
  it("closes from its close button, named in Portuguese in both languages", () => {
    const { onClose } = renderModal();
    fireEvent.click(screen.getByRole("button", { name: "Fechar" }));
    expect(onClose).toHaveBeenCalledOnce();
  });

  it("closes on Escape", () => {
    const { onClose } = renderModal();
    fireEvent.keyDown(window, { key: "Escape" });
    fireEvent.keyDown(window, { key: "Enter" });
    expect(onClose).toHaveBeenCalledOnce();
  });

  it("closes on a click beside the card but not on one inside it", () => {
    const { onClose, card, overlay } = renderModal();
    fireEvent.mouseDown(screen.getByLabelText("Nome"));
    fireEvent.click(screen.getByLabelText("Nome"));
    fireEvent.mouseDown(card);
    fireEvent.click(card);
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.mouseDown(overlay);
    fireEvent.click(overlay);
    expect(onClose).toHaveBeenCalledOnce();
  });

  it("stays open when a drag that began inside the card ends beside it", () => {
    const { onClose, overlay } = renderModal();
    fireEvent.mouseDown(screen.getByLabelText("Nome"));
    fireEvent.click(overlay);
    expect(onClose).not.toHaveBeenCalled();
  });
});
