import { cleanup, fireEvent, render } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { WrappingTextField } from "./WrappingTextField";

afterEach(cleanup);

function mountField() {
  const onChange = vi.fn<(value: string) => void>();
  const { container } = render(<WrappingTextField value="Estrela" onChange={onChange} />);
  return { field: container.querySelector("textarea")!, onChange };
}

describe("WrappingTextField", () => {
  it("keeps its text on one line: pasted line breaks become single spaces", () => {
    const { field, onChange } = mountField();
    fireEvent.change(field, { target: { value: "Estrela \n do\r\nNorte\n" } });
    expect(onChange).toHaveBeenLastCalledWith("Estrela do Norte ");
  });

  it("adds no line for Enter", () => {
    const { field } = mountField();
    expect(fireEvent.keyDown(field, { key: "Enter" })).toBe(false);
    expect(fireEvent.keyDown(field, { key: "a" })).toBe(true);
  });

  it("shows a text of megabytes cut, and an edit of what shows keeps the rest", () => {
    const long = "Estrela do Norte ".repeat(300_000);
    const onChange = vi.fn<(value: string) => void>();
    const { container, rerender } = render(<WrappingTextField value={long} onChange={onChange} />);
    const field = container.querySelector("textarea")!;
    expect(field.value.length).toBeLessThanOrEqual(1001);
    expect(field.value.endsWith("…")).toBe(true);
    expect(long.startsWith(field.value.slice(0, -1))).toBe(true);
    const typed = `A ${field.value}`;
    fireEvent.change(field, { target: { value: typed } });
    expect(onChange).toHaveBeenLastCalledWith(`A ${long}`);
    // Drawn with the new value, the field still holds what was typed, so its caret stays where it was.
    rerender(<WrappingTextField value={`A ${long}`} onChange={onChange} />);
    expect(field.value).toBe(typed);
  });
});
