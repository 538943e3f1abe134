import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { doc, paragraph, text } from "../features/rich-text/testDocuments";
import { universeStore } from "../features/universe";
import { testChapter, testUniverse } from "../features/universe/testUniverse";
import { fetchChapterHistory } from "../features/version-history/fetchVersionHistory";
import { historyPanelProps } from "./historyPanelProps";
import { shownRecords } from "./shownRecords";
import { INITIAL_SHELL_VIEW } from "./shellViewState";

vi.mock("../usage/bumpUsageCounter", () => ({ bumpUsageCounter: vi.fn(() => Promise.resolve()) }));

const saved = doc(paragraph(text("O reino como estava no arquivo.")));
const typed = doc(paragraph(text("O reino com a noite inteira de escrita que ninguém salvou.")));

beforeEach(() => {
  vi.useFakeTimers({ now: new Date("2025-03-10T10:00:00.000Z"), toFake: ["Date"] });
  const store = universeStore.getState();
  store.setUniverse(testUniverse({ chapters: [testChapter("c1", saved), testChapter("c2")] }), "/a.fabulano");
  store.recordVersionSnapshot();
  vi.setSystemTime(new Date("2025-03-10T22:00:00.000Z"));
  store.updateChapter("c1", { content: typed });
});

afterEach(() => {
  vi.useRealTimers();
  universeStore.getState().closeUniverse();
});

function restorePanelOf(chapterId: string) {
  const universe = universeStore.getState().universe!;
  const view = { ...INITIAL_SHELL_VIEW, selectedChapterId: chapterId, historyPanelOpen: true };
  return historyPanelProps(universe, shownRecords(view, universe), vi.fn())!;
}

describe("restoring a version", () => {
  it("keeps the text it replaces as a version that can be restored after leaving the chapter", async () => {
    await restorePanelOf("c1").onRestore(saved);
    expect(universeStore.getState().universe!.chapters[0].content).toEqual(saved);

    // Another chapter is shown, then this one again: its history still holds the typed text.
    const history = await fetchChapterHistory("u1", "c1");
    expect(history.map((version) => version.content)).toEqual([saved, typed]);
    expect(history[1].timestamp).toBe("2025-03-10T22:00:00.000Z");
  });

  it("adds no version when the text it replaces is already the newest one", async () => {
    universeStore.getState().updateChapter("c1", { content: saved });
    await restorePanelOf("c1").onRestore(doc(paragraph(text("outra"))));
    expect(await fetchChapterHistory("u1", "c1")).toHaveLength(1);
  });

  it("pushes out no version of the twenty a document keeps", async () => {
    for (let save = 1; save < 20; save++) {
      universeStore.getState().updateChapter("c2", { content: doc(paragraph(text(`versão ${save}`))) });
      universeStore.getState().recordVersionSnapshot();
    }
    universeStore.getState().updateChapter("c1", { content: typed });
    const before = universeStore.getState().universe!.versionSnapshots!;
    expect(before).toHaveLength(20);
    await restorePanelOf("c1").onRestore(saved);
    expect(universeStore.getState().universe!.versionSnapshots!.slice(0, 20)).toEqual(before);
  });
});
