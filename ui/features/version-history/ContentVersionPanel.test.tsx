import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { backgroundStepsHeld } from "../../frame/backgroundSteps";
import { HistoryToggleButton } from "../../frame/HistoryToggleButton";
import { LocaleStore } from "../../i18n";
import { doc, paragraph, text } from "../rich-text/testDocuments";
import { inflateSnapshotText } from "../snapshots/snapshotCodec";
import { universeStore } from "../universe/store";
import { testChapter, testUniverse } from "../universe/testUniverse";
import type { ContentVersion, FetchHistory } from "./ContentVersion";
import ContentVersionPanel from "./ContentVersionPanel";
import { NO_TEXT_CHANGE } from "./diffExcerpt";
import { fetchChapterHistory } from "./fetchVersionHistory";

vi.mock("../snapshots/snapshotCodec", async (importOriginal) => {
  const codec = await importOriginal<typeof import("../snapshots/snapshotCodec")>();
  return { ...codec, inflateSnapshotText: vi.fn(codec.inflateSnapshotText) };
});

const present = doc(paragraph(text("o dragão dorme agora")));
const older = doc(paragraph(text("o dragão dorme")));
const same = doc(paragraph(text("o dragão"), text(" dorme agora")));

beforeEach(() => {
  LocaleStore.getState().setLocale("en");
  universeStore.getState().setUniverse(testUniverse(), "/a.fabulano");
});

/** Holds the page's animation frames back until the function it returns draws them. */
function holdFrames(): () => void {
  const frames: FrameRequestCallback[] = [];
  vi.stubGlobal("requestAnimationFrame", (frame: FrameRequestCallback) => frames.push(frame));
  return () => act(() => frames.splice(0).forEach((frame) => frame(performance.now())));
}

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

async function mountPanel(fetchHistory: FetchHistory) {
  const onRestore = vi.fn();
  const onClose = vi.fn();
  render(
    <ContentVersionPanel
      universeId="u1"
      targetId="c1"
      title=""
      content={present}
      fetchHistory={fetchHistory}
      onRestore={onRestore}
      onClose={onClose}
    />,
  );
  await waitFor(() => expect(screen.queryByText("Loading…")).toBeNull());
  return { onRestore, onClose };
}

const rows = () => [...document.querySelectorAll(".version-entry-label")].map((row) => row.textContent);

describe("ContentVersionPanel", () => {
  const versions: ContentVersion[] = [
    { timestamp: "2025-03-01T10:00:00.000Z", content: older },
    { timestamp: "2025-03-02T10:00:00.000Z", content: same },
  ];

  it("shows the diff of a chosen version and restores it, then closes", async () => {
    const { onRestore, onClose } = await mountPanel(async () => versions);
    expect(screen.getByText("Versions — (untitled)")).toBeTruthy();
    expect(rows()).toHaveLength(3);
    expect(document.querySelector(".version-diff-box")).toBeNull();

    fireEvent.click(screen.getByText("first draft"));
    expect(document.querySelector(".version-diff-added")?.textContent).toBe("agora");
    fireEvent.click(screen.getByText("Restore this version"));
    expect(onRestore).toHaveBeenCalledWith(older);
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(onRestore.mock.invocationCallOrder[0]).toBeLessThan(onClose.mock.invocationCallOrder[0]);
  });

  it("gives the keyboard back to the button that opened it when its × closes it", async () => {
    const opener = document.body.appendChild(document.createElement("button"));
    opener.focus();
    const { onClose } = await mountPanel(async () => versions);
    const close = document.querySelector<HTMLButtonElement>(".version-panel-close")!;
    close.focus();
    fireEvent.click(close);
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(document.activeElement).toBe(opener);
    opener.remove();
  });

  it.each([
    ["from the history button, takes the keyboard to its first row", true],
    ["beside a view another page asked for, leaves the keyboard in that view", false],
  ])("opened %s", async (_, fromButton) => {
    render(fromButton ? <HistoryToggleButton panelOpen={false} label="History" onToggle={() => undefined} /> : <textarea />);
    const focused = document.querySelector<HTMLElement>(fromButton ? "button" : "textarea")!;
    focused.focus();
    await mountPanel(async () => versions);
    const firstRow = document.querySelector(".version-entry");
    await waitFor(() => expect(document.activeElement).toBe(fromButton ? firstRow : focused));
  });

  it("says so when a version's words equal the present text's, and still offers the restore", async () => {
    await mountPanel(async () => versions);
    fireEvent.keyDown(document.querySelectorAll(".version-entry")[1], { key: "Enter" });
    expect(document.querySelector(".version-diff-box")?.textContent).toBe(NO_TEXT_CHANGE);
    expect(screen.getByText("Restore this version")).toBeTruthy();

    fireEvent.click(screen.getByText("Now · current version"));
    expect(document.querySelector(".version-diff-box")).toBeNull();
  });

  it("is drawn before the versions are read and their words counted", async () => {
    const drawFrames = holdFrames();
    render(
      <ContentVersionPanel
        universeId="u1"
        targetId="c1"
        title=""
        content={present}
        fetchHistory={async () => versions}
        onRestore={vi.fn()}
        onClose={vi.fn()}
      />,
    );
    await act(async () => undefined);
    expect(screen.getByText("Loading…")).toBeTruthy();
    drawFrames();
    await waitFor(() => expect(rows()).toHaveLength(3));
    expect(screen.getByText("+1 word")).toBeTruthy();
  });

  it("reads the history only once its first frame is drawn", async () => {
    const drawFrames = holdFrames();
    const fetchHistory = vi.fn(async () => versions);
    render(
      <ContentVersionPanel
        universeId="u1"
        targetId="c1"
        title=""
        content={present}
        fetchHistory={fetchHistory}
        onRestore={vi.fn()}
        onClose={vi.fn()}
      />,
    );
    await act(async () => undefined);
    expect(fetchHistory).not.toHaveBeenCalled();
    drawFrames();
    await waitFor(() => expect(rows()).toHaveLength(3));
    expect(fetchHistory).toHaveBeenCalledWith("u1", "c1");
  });

  interface PendingRead {
    resolve: (versions: ContentVersion[]) => void;
    reject: (error: Error) => void;
    close: () => void;
  }
  it.each([
    ["its rows show", (read: PendingRead) => read.resolve(versions)],
    ["its history cannot be read", (read: PendingRead) => read.reject(new Error("damaged"))],
    ["it is closed first", (read: PendingRead) => read.close()],
  ])("holds background steps back while it reads, until %s", async (_, end) => {
    let settle: Pick<PendingRead, "resolve" | "reject"> | undefined;
    const reading = new Promise<ContentVersion[]>((resolve, reject) => (settle = { resolve, reject }));
    reading.catch(() => undefined); // It may fail before the panel, waiting for a frame, asks for it.
    const { unmount } = render(
      <ContentVersionPanel
        universeId="u1"
        targetId="c1"
        title=""
        content={present}
        fetchHistory={() => reading}
        onRestore={vi.fn()}
        onClose={vi.fn()}
      />,
    );
    await act(async () => undefined);
    expect(backgroundStepsHeld()).toBe(true);
    await act(async () => end({ ...settle!, close: unmount }));
    await waitFor(() => expect(backgroundStepsHeld()).toBe(false));
  });

  it("lists only the present text when the history cannot be read", async () => {
    await mountPanel(() => Promise.reject(new Error("damaged")));
    expect(rows()).toEqual(["Now · current version"]);
  });

  it("decodes each snapshot once, however often it is opened again", async () => {
    const store = universeStore.getState();
    store.setUniverse(testUniverse({ chapters: [testChapter("c1", older)] }), "/a.fabulano");
    store.recordVersionSnapshot();
    store.updateChapter("c1", { content: same });
    store.recordVersionSnapshot();
    vi.mocked(inflateSnapshotText).mockClear();
    for (let opening = 0; opening < 3; opening++) {
      cleanup();
      await mountPanel(fetchChapterHistory);
      await waitFor(() => expect(rows()).toHaveLength(3));
    }
    expect(inflateSnapshotText).toHaveBeenCalledTimes(2);
  });
});
