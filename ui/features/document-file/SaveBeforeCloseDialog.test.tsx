import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { LocaleStore } from "../../i18n";
import { SaveBeforeCloseDialog } from "./SaveBeforeCloseDialog";

afterEach(() => {
  cleanup();
  LocaleStore.getState().setLocale("pt");
});

function showDialog(busy = false, onSave: () => Promise<unknown> | void = () => new Promise(() => undefined)) {
  const actions = { onSave: vi.fn(onSave), onDiscard: vi.fn(), onCancel: vi.fn() };
  const view = render(<SaveBeforeCloseDialog busy={busy} {...actions} />);
  return { ...actions, view };
}

const pressKey = (key: string) => fireEvent.keyDown(window, { key });

describe("SaveBeforeCloseDialog", () => {
  it("asks with its title and text, Cancel on the left and Don't save and Save grouped on the right", () => {
    LocaleStore.getState().setLocale("en");
    showDialog();
    const dialog = screen.getByRole("dialog", { name: "Save before closing?" });
    expect(dialog.className).toBe("modal-card unsaved-dialog");
    expect(dialog.querySelector(".unsaved-dialog-body")?.textContent).toBe(
      "You have changes in this world that have not been saved yet.",
    );
    const actions = dialog.querySelector(".unsaved-dialog-actions")!;
    expect([...actions.children].map((child) => child.textContent)).toEqual(["Cancel", "Don't saveSave"]);
    expect(actions.querySelector(".unsaved-dialog-decisions .form-button-primary")?.textContent).toBe("Save");
    expect(document.activeElement?.textContent).toBe("Save");
  });

  it("saves once for two quick presses of Enter, and keeps Enter from the focused button", () => {
    const { onSave } = showDialog();
    const first = new KeyboardEvent("keydown", { key: "Enter", cancelable: true });
    act(() => void window.dispatchEvent(first));
    pressKey("Enter");
    fireEvent.click(screen.getByText("Salvar"));
    expect(onSave).toHaveBeenCalledTimes(1);
    expect(first.defaultPrevented).toBe(true);
  });

  it("can save again once the first save has ended without closing", async () => {
    const { onSave } = showDialog(false, () => Promise.resolve());
    pressKey("Enter");
    await act(() => Promise.resolve());
    pressKey("Enter");
    expect(onSave).toHaveBeenCalledTimes(2);
  });

  it("cancels on Escape wherever the focus is, and discards on its button", () => {
    const { onCancel, onDiscard } = showDialog();
    screen.getByText("Cancelar").focus();
    pressKey("Escape");
    expect(onCancel).toHaveBeenCalledTimes(1);
    fireEvent.click(screen.getByText("Não salvar"));
    expect(onDiscard).toHaveBeenCalledTimes(1);
  });

  it("while busy shows Saving…, disables its buttons and ignores its keys", () => {
    const { onSave, onCancel } = showDialog(true);
    expect(screen.getAllByRole("button").map((button) => [button.textContent, (button as HTMLButtonElement).disabled])).toEqual([
      ["Cancelar", true],
      ["Não salvar", true],
      ["Salvando…", true],
    ]);
    pressKey("Enter");
    pressKey("Escape");
    expect(onSave).not.toHaveBeenCalled();
    expect(onCancel).not.toHaveBeenCalled();
  });
});
