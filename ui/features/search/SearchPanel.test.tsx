import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { LocaleStore } from "../../i18n";
import { NavigationRequestStore } from "../../frame/NavigationRequestStore";
import { doc, paragraph, text } from "../rich-text/testDocuments";
import { universeStore } from "../universe/store";
import { testChapter, testEntity, testUniverse } from "../universe/testUniverse";
import SearchPanel from "./SearchPanel";

beforeEach(() => {
  LocaleStore.getState().setLocale("en");
  NavigationRequestStore.setState({ requested: null });
  universeStore.getState().setUniverse(
    testUniverse({
      chapters: [testChapter("c1", doc(paragraph(text("The dragon sleeps."))), { title: "One" })],
      entities: [testEntity("e1", "Dragon", { categoryId: "people" })],
    }),
    "/a.fabulano",
  );
});
afterEach(cleanup);

const searched = () => act(() => new Promise((done) => setTimeout(done, 50)));

describe("SearchPanel", () => {
  it("prompts until a query is typed, then shows the three blocks; a result opens its record", async () => {
    render(<SearchPanel />);
    const field = screen.getByPlaceholderText("Search this world…");
    expect(document.activeElement).toBe(field);
    expect(screen.getByText("Type something to search this world.")).toBeTruthy();

    fireEvent.change(field, { target: { value: "  " } });
    await searched();
    expect(screen.getByText("Type something to search this world.")).toBeTruthy();

    fireEvent.change(field, { target: { value: "dragon " } });
    // The search runs in steps: on a busy machine it can take longer than one pause.
    await waitFor(() =>
      expect([...document.querySelectorAll(".search-result-title")].map((title) => title.textContent)).toEqual([
        "Dragon · Personagem",
      ]),
    );
    expect(document.querySelector(".search-snippet")?.innerHTML).toBe(
      '"<span>The </span><mark>dragon</mark><span> sleeps.</span>"',
    );
    expect(screen.getByText('no tag matches "dragon"')).toBeTruthy();

    // A passage opens its chapter at the match, the entity of a title with its name field focused.
    fireEvent.click(document.querySelector(".search-content-row")!);
    expect(NavigationRequestStore.getState().requested).toEqual({
      type: "chapter",
      id: "c1",
      match: { start: 4, end: 10 },
      focus: true,
    });
    fireEvent.click(document.querySelector(".search-result-row")!);
    expect(NavigationRequestStore.getState().requested).toEqual({ type: "entity", id: "e1", focus: true });
  });

  it("gives its field the keyboard, the text typed selected, each time it is asked for again", () => {
    const { rerender } = render(<SearchPanel focusKey={1} />);
    const field = screen.getByPlaceholderText<HTMLInputElement>("Search this world…");
    fireEvent.change(field, { target: { value: "dragon" } });
    screen.getAllByRole("button")[0].focus();
    expect(document.activeElement).not.toBe(field);

    rerender(<SearchPanel focusKey={2} />);
    expect(document.activeElement).toBe(field);
    expect([field.selectionStart, field.selectionEnd]).toEqual([0, "dragon".length]);
  });
});
