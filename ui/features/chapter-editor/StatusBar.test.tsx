import { act, cleanup, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { LocaleStore } from "../../i18n";
import { doc, mention, paragraph, text } from "../rich-text/testDocuments";
import { universeStore, useUniverseStore } from "../universe/store";
import { testChapter, testEntity, testUniverse } from "../universe/testUniverse";
import { StatusBar } from "./StatusBar";

function ShownStatusBar() {
  const chapterId = useUniverseStore((state) => state.universe!.chapters[0].id);
  return <StatusBar chapterId={chapterId} />;
}

afterEach(() => {
  cleanup();
  LocaleStore.getState().setLocale("pt");
});

describe("StatusBar", () => {
  it("counts mentions as the names they show and follows renames, deletions and the language", async () => {
    const content = doc(paragraph(text("Viu "), mention("ana"), text(" e "), mention("ana", "a mãe")), paragraph(text("Fim")));
    universeStore
      .getState()
      .setUniverse(testUniverse({ entities: [testEntity("ana", "Ana")], chapters: [testChapter("c1", content)] }), "/a");
    render(<ShownStatusBar />);
    expect(screen.getByRole("contentinfo").textContent).toBe("6 palavras");

    await act(async () => universeStore.getState().updateEntity("ana", { name: "Ana Maria Lima" }));
    expect(screen.getByRole("contentinfo").textContent).toBe("8 palavras");
    await act(async () => universeStore.getState().deleteEntity("ana"));
    expect(screen.getByRole("contentinfo").textContent).toBe("7 palavras");
    await act(async () => universeStore.getState().updateChapter("c1", { content: doc(paragraph(mention("ana"))) }));
    expect(screen.getByRole("contentinfo").textContent).toBe("2 palavras");
    await act(async () => LocaleStore.getState().setLocale("en"));
    expect(screen.getByRole("contentinfo").textContent).toBe("2 words");
  });

  it("groups the digits of the language", async () => {
    const words = Array.from({ length: 1234 }, () => "palavra").join(" ");
    universeStore.getState().setUniverse(testUniverse({ chapters: [testChapter("c1", doc(paragraph(text(words))))] }), "/a");
    render(<ShownStatusBar />);
    expect(screen.getByRole("contentinfo").textContent).toBe("1.234 palavras");
    await act(async () => LocaleStore.getState().setLocale("en"));
    expect(screen.getByRole("contentinfo").textContent).toBe("1,234 words");
  });
});
