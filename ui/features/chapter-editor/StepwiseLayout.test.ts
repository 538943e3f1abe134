import { Editor } from "@tiptap/core";
import { StarterKit } from "@tiptap/starter-kit";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { holdBackgroundSteps } from "../../frame/backgroundSteps";
import { laidOutThrough, layOutInSteps, StepwiseLayout } from "./StepwiseLayout";

const paragraphs = (count: number) => ({
  type: "doc",
  content: Array.from({ length: count }, (_, index) => ({
    type: "paragraph",
    content: [{ type: "text", text: `Parágrafo ${index}.` }],
  })),
});

function openedEditor(count: number) {
  // In the page, where scroll events reach the document.
  const element = document.body.appendChild(document.createElement("div"));
  const editor = new Editor({ element, extensions: [StarterKit, StepwiseLayout] });
  const doc = editor.schema.nodeFromJSON(paragraphs(count));
  editor.view.dispatch(layOutInSteps(editor.state.tr.replaceWith(0, editor.state.doc.content.size, doc.content)));
  return editor;
}

const waitingBlocks = (editor: Editor) => editor.view.dom.querySelectorAll(":scope > .laid-out-later").length;
const nextFrame = () => vi.advanceTimersByTime(20);

describe("StepwiseLayout", () => {
  beforeEach(() => {
    vi.useFakeTimers({
      toFake: ["requestAnimationFrame", "cancelAnimationFrame", "setTimeout", "clearTimeout", "performance"],
    });
  });
  afterEach(() => {
    vi.restoreAllMocks();
    vi.useRealTimers();
  });

  it("leaves a long text to the web view's layout near the view, then lays it all out a step a frame, the document whole throughout", () => {
    const editor = openedEditor(300);
    const whole = editor.getJSON();
    expect(waitingBlocks(editor)).toBe(300);
    expect(laidOutThrough(editor.state, 1)).toBe(false);
    let frames = 0;
    let before = waitingBlocks(editor);
    while (waitingBlocks(editor) > 0 && frames < 100) {
      nextFrame();
      frames++;
      expect(waitingBlocks(editor)).toBeLessThanOrEqual(before);
      before = waitingBlocks(editor);
      expect(editor.getJSON()).toEqual(whole);
    }
    expect(waitingBlocks(editor)).toBe(0);
    expect(frames).toBeGreaterThan(1);
    expect(laidOutThrough(editor.state, editor.state.doc.content.size - 1)).toBe(true);
    editor.destroy();
  });

  it("lays the blocks out from the top, so that a block is laid out only once every block above it is", () => {
    const editor = openedEditor(300);
    nextFrame();
    const blocks = [...editor.view.dom.children];
    const firstWaiting = blocks.findIndex((block) => block.classList.contains("laid-out-later"));
    expect(firstWaiting).toBeGreaterThan(0);
    expect(blocks.slice(firstWaiting).every((block) => block.classList.contains("laid-out-later"))).toBe(true);
    let firstWaitingStart = 0;
    for (let index = 0; index < firstWaiting; index++) firstWaitingStart += editor.state.doc.child(index).nodeSize;
    expect(laidOutThrough(editor.state, firstWaitingStart - 1)).toBe(true);
    expect(laidOutThrough(editor.state, firstWaitingStart + 1)).toBe(false);
    editor.destroy();
  });

  it("goes on at ten blocks a frame at least when each step is slow", () => {
    const editor = openedEditor(300);
    let clock = 0;
    // Every reading of the clock a quarter second later: each step seems to take that long.
    vi.spyOn(performance, "now").mockImplementation(() => (clock += 250));
    let frames = 0;
    while (waitingBlocks(editor) > 0 && frames < 100) {
      nextFrame();
      frames++;
    }
    expect(frames).toBeLessThanOrEqual(30);
    editor.destroy();
  });

  it("waits while the text scrolls and goes on once it stands still", () => {
    const editor = openedEditor(300);
    nextFrame();
    const before = waitingBlocks(editor);
    for (let frame = 0; frame < 10; frame++) {
      editor.view.dom.dispatchEvent(new Event("scroll"));
      nextFrame();
    }
    expect(waitingBlocks(editor)).toBe(before);
    vi.advanceTimersByTime(300);
    expect(waitingBlocks(editor)).toBeLessThan(before);
    editor.destroy();
  });

  it("waits while background steps are held and goes on once they are let go", () => {
    const editor = openedEditor(300);
    nextFrame();
    const before = waitingBlocks(editor);
    const release = holdBackgroundSteps();
    for (let frame = 0; frame < 10; frame++) nextFrame();
    expect(waitingBlocks(editor)).toBe(before);
    release();
    nextFrame();
    expect(waitingBlocks(editor)).toBeLessThan(before);
    editor.destroy();
  });

  it("lays a short text out at once", () => {
    const editor = openedEditor(20);
    expect(waitingBlocks(editor)).toBe(0);
    expect(laidOutThrough(editor.state, editor.state.doc.content.size - 1)).toBe(true);
    editor.destroy();
  });

  it("keeps what is typed meanwhile and goes on laying out the text it makes", () => {
    const editor = openedEditor(300);
    nextFrame();
    editor.commands.insertContentAt(editor.state.doc.content.size - 1, " fim");
    while (waitingBlocks(editor) > 0) nextFrame();
    expect(editor.getText()).toMatch(/Parágrafo 299\. fim$/);
    editor.destroy();
  });
});
