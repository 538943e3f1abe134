import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { keyboardActivationAttributes } from "./keyboardActivationAttributes";

afterEach(cleanup);

function Row({ action }: { action: () => void }) {
  return (
    <div data-testid="row" {...keyboardActivationAttributes(action)}>
      <input aria-label="rename" />
      <button type="button">delete</button>
    </div>
  );
}

describe("keyboardActivationAttributes", () => {
  it("makes the element a button reachable with Tab", () => {
    render(<Row action={() => {}} />);
    const row = screen.getByTestId("row");
    expect(row.getAttribute("role")).toBe("button");
    expect(row.tabIndex).toBe(0);
  });

  it.each([
    ["Enter", true],
    [" ", true],
    ["a", false],
    ["Escape", false],
  ])("on the element itself, %j runs the action: %s", (key, runs) => {
    const action = vi.fn();
    render(<Row action={action} />);
    const pressed = fireEvent.keyDown(screen.getByTestId("row"), { key });
    expect(action).toHaveBeenCalledTimes(runs ? 1 : 0);
    // fireEvent answers false when the default was prevented.
    expect(pressed).toBe(!runs);
  });

  it.each([
    ["a space typed into a field inside", "input", " "],
    ["Enter on a button inside", "button", "Enter"],
  ])("leaves %s alone", (_name, tag, key) => {
    const action = vi.fn();
    render(<Row action={action} />);
    const inner = screen.getByTestId("row").querySelector(tag)!;
    const pressed = fireEvent.keyDown(inner, { key });
    expect(action).not.toHaveBeenCalled();
    expect(pressed).toBe(true);
  });
});
