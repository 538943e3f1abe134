import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { LocaleStore } from "../../i18n";
import { dateKey } from "../rich-text/dateKey";
import { doc, paragraph, text } from "../rich-text/testDocuments";
import type { Universe } from "../universe/model";
import { universeStore } from "../universe/store";
import { testChapter, testUniverse } from "../universe/testUniverse";
import WritingStatsPage from "./WritingStatsPage";

const fourWords = doc(paragraph(text("um dois três quatro")));

function openUniverse(parts: Partial<Universe>) {
  universeStore.getState().setUniverse(testUniverse({ chapters: [testChapter("c1", fourWords)], ...parts }), "/a.fabulano");
}

const cardValues = () => [...document.querySelectorAll(".stat-card-value")].map((card) => card.textContent);
const goal = () => universeStore.getState().universe!.writingStats?.monthlyGoal;

beforeEach(() => {
  LocaleStore.getState().setLocale("en");
});
afterEach(cleanup);

describe("WritingStatsPage", () => {
  it("records progress on opening and shows the figures, the total as the present word count", () => {
    openUniverse({});
    render(<WritingStatsPage />);
    expect(universeStore.getState().universe!.writingStats).toEqual({ dailyWords: {}, lastKnownTotal: 4 });
    expect(cardValues()).toEqual(["0", "0", "0 days", "1 / 1"]);
    fireEvent.click(screen.getByRole("button", { name: "Total" }));
    expect(cardValues()[0]).toBe("4");
    expect(screen.getByText("No goal set.")).toBeTruthy();
  });

  it("formats the figures in the interface language, the streak in plain digits", () => {
    openUniverse({ writingStats: { dailyWords: { [dateKey(new Date())]: 1234 }, lastKnownTotal: 4, monthlyGoal: 2000 } });
    render(<WritingStatsPage />);
    expect(cardValues()).toEqual(["1,234", "1,234", "1 day", "1 / 1"]);
    expect(document.querySelector(".goal-donut-pct")?.textContent).toBe("62%");
    act(() => LocaleStore.getState().setLocale("pt"));
    expect(cardValues()[0]).toBe("1.234");
    expect(document.querySelector(".goal-donut-detail")?.textContent).toBe("1.234 / 2.000");
  });

  it.each([
    ["1234.6", 1235, "1,235"],
    ["0.4", undefined, "No goal set"],
    ["", undefined, "No goal set"],
  ])("confirming %j with Enter stores %s", (entry, stored, shown) => {
    openUniverse({ writingStats: { dailyWords: {}, lastKnownTotal: 4, monthlyGoal: 500 } });
    render(<WritingStatsPage />);
    fireEvent.click(screen.getByRole("button", { name: "Edit goal" }));
    const field = screen.getByPlaceholderText("No goal set");
    expect(document.activeElement).toBe(field);
    fireEvent.change(field, { target: { value: entry } });
    fireEvent.keyDown(field, { key: "Enter" });
    expect(goal()).toBe(stored);
    expect(document.querySelector(".stats-goal-value")?.textContent).toBe(shown);
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "Edit goal" }));
  });

  it("cancels with Escape, storing nothing and refilling the field", () => {
    openUniverse({ writingStats: { dailyWords: {}, lastKnownTotal: 4, monthlyGoal: 500 } });
    render(<WritingStatsPage />);
    fireEvent.click(screen.getByRole("button", { name: "Edit goal" }));
    fireEvent.change(screen.getByPlaceholderText("No goal set"), { target: { value: "9" } });
    fireEvent.keyDown(screen.getByPlaceholderText("No goal set"), { key: "Escape" });
    expect(goal()).toBe(500);
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "Edit goal" }));
    fireEvent.click(screen.getByRole("button", { name: "Edit goal" }));
    expect((screen.getByPlaceholderText("No goal set") as HTMLInputElement).value).toBe("500");
  });

  it("takes the goal of another universe opened while it shows", () => {
    openUniverse({ writingStats: { dailyWords: {}, lastKnownTotal: 4, monthlyGoal: 500 } });
    render(<WritingStatsPage />);
    act(() => openUniverse({ id: "u2", writingStats: { dailyWords: {}, lastKnownTotal: 4, monthlyGoal: 800 } }));
    fireEvent.click(screen.getByRole("button", { name: "Edit goal" }));
    expect((screen.getByPlaceholderText("No goal set") as HTMLInputElement).value).toBe("800");
  });

  it("draws nothing without an open universe", () => {
    universeStore.getState().closeUniverse();
    const { container } = render(<WritingStatsPage />);
    expect(container.innerHTML).toBe("");
  });

  it("shows a goal of 0 read from a file as no goal", () => {
    openUniverse({ writingStats: { dailyWords: {}, lastKnownTotal: 4, monthlyGoal: 0 } });
    render(<WritingStatsPage />);
    expect(screen.getByText("No goal set.")).toBeTruthy();
    expect(document.querySelector(".stats-goal-value")?.textContent).toBe("No goal set");
  });
});
