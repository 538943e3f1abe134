import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { LocaleStore } from "../../i18n";
import { dateKey } from "../rich-text/dateKey";
import { doc, mention, paragraph, text } from "../rich-text/testDocuments";
import { NavigationRequestStore } from "../../frame/NavigationRequestStore";
import type { SharedExcerpt } from "../snapshots/SharedExcerpt";
import type { Universe } from "../universe/model";
import { universeStore } from "../universe/store";
import { testChapter, testEntity, testUniverse } from "../universe/testUniverse";
import { WelcomePanel } from "./WelcomePanel";

const onShare = vi.fn();
const open = (universe: Universe) => universeStore.getState().setUniverse(universe, "/a.fabulano");
const texts = (selector: string) => [...document.querySelectorAll(selector)].map((node) => node.textContent);

const excerpt = (id: string, excerptText: string, shareCount: number, lastSharedAt: string): SharedExcerpt => ({
  id,
  text: excerptText,
  kind: "quote",
  sourceTitle: "Atlas · Prólogo",
  shareCount,
  firstSharedAt: "2025-01-01T00:00:00.000Z",
  lastSharedAt,
});

// Ana in three chapters of four words: the most-present milestone, then the world's size.
const chapters = [0, 1, 2].map((index) =>
  testChapter(`c${index}`, doc(paragraph(text("um dois três"), mention("ana"))), { order: index, title: `Cap ${index}` }),
);

beforeEach(() => {
  onShare.mockReset();
  NavigationRequestStore.setState({ requested: null });
});
afterEach(() => {
  cleanup();
  LocaleStore.getState().setLocale("pt");
});

describe("WelcomePanel", () => {
  it("renders nothing while no universe is open", () => {
    universeStore.getState().closeUniverse();
    const { container } = render(<WelcomePanel onShare={onShare} />);
    expect(container.innerHTML).toBe("");
  });

  it("shows an empty universe's name and the sharing suggestion only, without a progress line", () => {
    open(testUniverse());
    render(<WelcomePanel onShare={onShare} />);
    expect(texts("h1")).toEqual(["Atlas"]);
    expect(document.querySelector(".welcome-panel-progress")).toBeNull();
    expect(texts(".welcome-suggestion")).toEqual(["Escolha um trecho de que você gosta e compartilhe como imagem."]);
    expect(document.querySelector(".welcome-suggestion")?.getAttribute("role")).toBeNull();
    expect(document.querySelector(".welcome-milestone, .welcome-facts, .welcome-shared")).toBeNull();
  });

  it.each([
    ["no writing in the last 30 days", { "2020-01-01": 50 }, "12 palavras escritas"],
    ["writing today", { [dateKey(new Date())]: 50 }, "12 palavras escritas · você escreveu em 1 dos últimos 30 dias"],
  ])("reads the words written with %s", (_, dailyWords, line) => {
    open(testUniverse({ chapters, entities: [testEntity("ana", "Ana")], writingStats: { dailyWords, lastKnownTotal: 12 } }));
    render(<WelcomePanel onShare={onShare} />);
    expect(texts(".welcome-panel-progress")).toEqual([line]);
  });

  it("highlights the first milestone, lists the others as facts, and shares either as a milestone card", () => {
    open(testUniverse({ chapters, entities: [testEntity("ana", "Ana")] }));
    render(<WelcomePanel onShare={onShare} />);
    expect(texts(".welcome-milestone p")).toEqual(["Ana é o personagem mais presente do seu mundo, em 3 capítulos."]);
    expect(texts(".welcome-facts li")).toEqual(["Seu mundo já tem 12 palavras em 3 capítulos, uma média de 4 por capítulo."]);
    fireEvent.click(screen.getAllByRole("button", { name: "Compartilhar como imagem" })[0]);
    fireEvent.click(screen.getAllByRole("button", { name: "Compartilhar como imagem" })[1]);
    expect(onShare.mock.calls).toEqual([
      [{ kind: "milestone", body: "Ana atravessa 3 capítulos desta história.", attribution: "Atlas" }],
      [{ kind: "milestone", body: "12 palavras escritas, em 3 capítulos.", attribution: "Atlas" }],
    ]);
  });

  it("computes its figures again when the universe or the language changes", () => {
    open(testUniverse({ chapters, entities: [testEntity("ana", "Ana")] }));
    render(<WelcomePanel onShare={onShare} />);
    act(() => LocaleStore.getState().setLocale("en"));
    expect(texts(".welcome-milestone p")).toEqual([
      "Ana is the personagem that runs through most of your world, across 3 chapters.",
    ]);
    act(() => universeStore.getState().updateEntity("ana", { name: "Bia" }));
    expect(texts(".welcome-milestone p")).toEqual([
      "Bia is the personagem that runs through most of your world, across 3 chapters.",
    ]);
  });

  it("shows a single milestone only in the highlighted card", () => {
    open(testUniverse({ chapters: [...chapters.slice(0, 2)], entities: [] }));
    render(<WelcomePanel onShare={onShare} />);
    expect(texts(".welcome-milestone p")).toHaveLength(1);
    expect(document.querySelector(".welcome-facts")).toBeNull();
  });

  it("follows a suggestion's target on a click, Enter or Space", () => {
    const empty = testChapter("empty", doc(paragraph()), { order: 9 });
    open(
      testUniverse({
        chapters: [...chapters, empty],
        entities: [testEntity("ana", "Ana", { summary: "Uma cartógrafa." }), testEntity("eva", "Eva")],
      }),
    );
    render(<WelcomePanel onShare={onShare} />);
    const suggestion = (id: string) =>
      screen
        .getAllByRole("button")
        .find((item) => item.classList.contains("welcome-suggestion") && item.textContent?.startsWith(id))!;

    fireEvent.click(suggestion("Eva"));
    expect(NavigationRequestStore.getState().requested).toEqual({ type: "entity", id: "eva" });
    fireEvent.keyDown(suggestion("Seu livro"), { key: "Enter" });
    expect(NavigationRequestStore.getState().requested).toEqual({ type: "book" });
    fireEvent.keyDown(suggestion('"empty"'), { key: " " });
    expect(NavigationRequestStore.getState().requested).toEqual({ type: "chapter", id: "empty" });
  });

  it("lists the three passages shared most, with a count above one, and shares one again", () => {
    open(
      testUniverse({
        sharedExcerpts: [
          excerpt("x1", "Uma vez", 1, "2025-03-01T00:00:00.000Z"),
          excerpt("x2", "Duas vezes", 3, "2025-01-01T00:00:00.000Z"),
          excerpt("x3", "Recente", 1, "2025-04-01T00:00:00.000Z"),
          excerpt("x4", "Antiga", 1, "2024-01-01T00:00:00.000Z"),
        ],
      }),
    );
    render(<WelcomePanel onShare={onShare} />);
    expect(texts(".welcome-shared-text")).toEqual(["“Duas vezes”", "“Recente”", "“Uma vez”"]);
    expect(texts(".welcome-shared-count")).toEqual(["3×"]);
    expect(screen.getByRole("button", { name: "“Recente”" }).title).toBe("Compartilhar de novo");
    fireEvent.click(screen.getByRole("button", { name: "“Duas vezes”" }));
    expect(onShare).toHaveBeenCalledWith({ kind: "quote", body: "Duas vezes", attribution: "Atlas · Prólogo" });
  });
});
