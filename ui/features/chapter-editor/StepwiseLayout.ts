import { Extension } from "@tiptap/core";
import type { Node as ProseMirrorNode } from "@tiptap/pm/model";
import { Plugin, PluginKey, type EditorState, type Transaction } from "@tiptap/pm/state";
import { Decoration, DecorationSet, type EditorView } from "@tiptap/pm/view";
import { backgroundStepsHeld } from "../../frame/backgroundSteps";

/**
 * How far the layout of a long text has come: its first `laidOut` top-level blocks are laid out as usual, the
 * others (`waiting`) only once they come near the view; `laidOut` is null once every block is laid out as usual.
 */
interface LayoutProgress {
  laidOut: number | null;
  waiting: DecorationSet;
}

const stepwiseLayoutKey = new PluginKey<LayoutProgress>("stepwiseLayout");
const ALL_LAID_OUT: LayoutProgress = { laidOut: null, waiting: DecorationSet.empty };

// The blocks the web view lays out only near the view (style sheet): it skips the rest of the text.
const LAID_OUT_LATER = "laid-out-later";
// A text of no more blocks than this is laid out at once, as it costs no more than a step.
const STEP_BLOCKS = 40;
// The layout time a step aims at, so that a frame holding one stays under 100 ms on a loaded machine.
const STEP_BUDGET_MS = 35;
// The fewest blocks a step lays out: a step also costs time of its own, whatever its size, and sized by its time
// alone a step on a loaded machine would shrink to a block a frame.
const FEWEST_STEP_BLOCKS = 10;
// While the text scrolls, the web view lays out the blocks coming into view; a step waits until nothing in the
// window has scrolled for this long, so that scrolling stays smooth.
const STILL_AFTER_SCROLL_MS = 200;

function progressAt(doc: ProseMirrorNode, laidOut: number): LayoutProgress {
  if (laidOut >= doc.childCount) return ALL_LAID_OUT;
  const waiting: Decoration[] = [];
  doc.forEach((block, offset, index) => {
    if (index >= laidOut) waiting.push(Decoration.node(offset, offset + block.nodeSize, { class: LAID_OUT_LATER }));
  });
  return { laidOut, waiting: DecorationSet.create(doc, waiting) };
}

/**
 * Marks `transaction`, which brings a whole text in, to lay that text out in steps when it is long: the first
 * frame then costs the layout of what shows, and each later frame that of a few more blocks from the top,
 * sized to take about 35 ms, until the whole text is laid out as usual. The document is whole throughout:
 * only when the web view lays out its blocks changes.
 */
export function layOutInSteps(transaction: Transaction): Transaction {
  return transaction.setMeta(stepwiseLayoutKey, transaction.doc.childCount > STEP_BLOCKS ? 0 : Infinity);
}

/** Whether every block from the text's start through the one holding `position` is laid out as usual. */
export function laidOutThrough(state: EditorState, position: number): boolean {
  const laidOut = stepwiseLayoutKey.getState(state)?.laidOut ?? null;
  return laidOut === null || state.doc.resolve(position).index(0) < laidOut;
}

/**
 * Lays out one step a frame, after each frame is drawn, so that the first screen is drawn before the first, and
 * none while the text scrolls or while background steps are held.
 */
function stepper(view: EditorView) {
  let blocks = STEP_BLOCKS;
  let frame: number | undefined;
  let timer: number | undefined;
  let scrolled = -Infinity;
  const noteScroll = () => (scrolled = performance.now());
  // Scroll events do not bubble; the scroller is an ancestor of the view, caught on its way down.
  document.addEventListener("scroll", noteScroll, { capture: true, passive: true });
  const step = () => {
    timer = undefined;
    const laidOut = stepwiseLayoutKey.getState(view.state)?.laidOut ?? null;
    if (laidOut === null || view.isDestroyed) return;
    // A step redraws blocks, which would disturb a composition under way.
    if (view.composing || backgroundStepsHeld() || performance.now() - scrolled < STILL_AFTER_SCROLL_MS) return schedule();
    const started = performance.now();
    view.dispatch(view.state.tr.setMeta(stepwiseLayoutKey, laidOut + blocks));
    // The blocks let go are laid out here, where the step can time them, rather than in the frame's rendering.
    void view.dom.offsetHeight;
    const took = Math.max(1, performance.now() - started);
    blocks = Math.max(FEWEST_STEP_BLOCKS, Math.min(Math.ceil(1.5 * blocks), Math.round((blocks * STEP_BUDGET_MS) / took)));
  };
  const schedule = () => {
    if (frame !== undefined || timer !== undefined) return;
    frame = requestAnimationFrame(() => {
      frame = undefined;
      timer = window.setTimeout(step, 0);
    });
  };
  return {
    update() {
      if (stepwiseLayoutKey.getState(view.state)?.laidOut !== null) schedule();
    },
    destroy() {
      document.removeEventListener("scroll", noteScroll, { capture: true });
      if (frame !== undefined) cancelAnimationFrame(frame);
      window.clearTimeout(timer);
    },
  };
}

/** The stepwise layout of long texts (see `layOutInSteps`). */
export const StepwiseLayout = Extension.create({
  name: "stepwiseLayout",

  addProseMirrorPlugins() {
    return [
      new Plugin<LayoutProgress>({
        key: stepwiseLayoutKey,
        state: {
          init: () => ALL_LAID_OUT,
          apply(transaction, progress) {
            const step = transaction.getMeta(stepwiseLayoutKey) as number | undefined;
            if (step !== undefined) return progressAt(transaction.doc, step);
            if (progress.laidOut === null || !transaction.docChanged) return progress;
            return progressAt(transaction.doc, progress.laidOut);
          },
        },
        props: { decorations: (state) => stepwiseLayoutKey.getState(state)?.waiting },
        view: stepper,
      }),
    ];
  },
});
