import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { HelpPage } from "./HelpPage";

afterEach(cleanup);

describe("HelpPage", () => {
  it("holds one section per tour step, in order, with the step's id", () => {
    const { container } = render(<HelpPage />);
    const ids = [...container.querySelectorAll("section")].map((section) => section.id);
    expect(ids).toEqual(
      [
        "chapters",
        "mentions",
        "relations",
        "backlinks",
        "tags",
        "search",
        "history",
        "epub",
        "book",
        "overview",
        "share",
        "sound",
      ].map((id) => `help-${id}`),
    );
  });

  it("selects the first step at first, and a clicked step scrolls its section to the top", () => {
    const scrollIntoView = vi.fn();
    Element.prototype.scrollIntoView = scrollIntoView;
    render(<HelpPage />);
    const items = screen.getAllByRole("button");
    expect(items[0].className).toContain("active");

    fireEvent.click(items[11]);
    expect(items[11].className).toContain("active");
    expect(items[0].className).not.toContain("active");
    expect(scrollIntoView).toHaveBeenCalledWith({ behavior: "smooth", block: "start" });
    expect(scrollIntoView.mock.contexts[0]).toBe(document.getElementById("help-sound"));
  });
});
