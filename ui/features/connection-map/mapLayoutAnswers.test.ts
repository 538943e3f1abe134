// @vitest-environment node
import { afterEach, describe, expect, it, vi } from "vitest";
import { buildConnectionGraph } from "../connection-graph/buildConnectionGraph";
import { testEntity, testUniverse } from "../universe/testUniverse";
import { mapLayoutAnswers } from "./mapLayoutAnswers";
import { runMapLayoutJob, webLayoutJob, type MapLayout } from "./mapLayoutJob";

afterEach(() => vi.restoreAllMocks());

function seededRandom(seed: number): () => number {
  let state = seed;
  return () => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return state / 2147483648;
  };
}

// A ring of 40 entries, each also linked two along.
const ring = () => {
  const ids = Array.from({ length: 40 }, (_, index) => `e${index}`);
  const universe = testUniverse({
    entities: ids.map((id, index) =>
      testEntity(id, id, {
        relations: [1, 2].map((step) => ({ id: `${id}-${step}`, targetEntityId: ids[(index + step) % 40], label: "" })),
      }),
    ),
  });
  return webLayoutJob(buildConnectionGraph(universe), "world", undefined);
};

// The worker's side with its turns held here (each `turn()` runs the one waiting) and a clock on which every
// slice of ticks takes 5 ms.
function worker() {
  const answers: (MapLayout | null)[] = [];
  const waiting: (() => void)[] = [];
  let clock = 0;
  const onMessage = mapLayoutAnswers(
    (layout) => answers.push(layout),
    (then) => waiting.push(then),
    () => (clock += 5),
  );
  const turn = () => waiting.shift()?.();
  return { answers, onMessage, turn, turnsWaiting: () => waiting.length };
}

const places = (layout: MapLayout | null) => (layout?.kind === "web" ? layout.nodes.map(({ x, y }) => [x, y]) : layout);

describe("mapLayoutAnswers", () => {
  it("lays out a job sent ahead over many turns, to the very places it would have at once", () => {
    vi.spyOn(Math, "random").mockImplementation(seededRandom(7));
    const atOnce = runMapLayoutJob(ring());
    vi.spyOn(Math, "random").mockImplementation(seededRandom(7));
    const { answers, onMessage, turn, turnsWaiting } = worker();
    onMessage({ ahead: ring() });
    let turns = 0;
    for (; turnsWaiting() > 0; turns++) {
      expect(answers).toEqual([]);
      turn();
    }
    expect(turns).toBeGreaterThan(1);
    expect(answers.map(places)).toEqual([places(atOnce)]);
  });

  it("stops a job laid out ahead at the next message, answered null, and answers that message next", () => {
    const { answers, onMessage, turn, turnsWaiting } = worker();
    onMessage({ ahead: ring() });
    turn();
    onMessage(ring());
    expect(answers.map((answer) => (answer?.kind === "web" ? answer.nodes.length : answer))).toEqual([null, 40]);
    while (turnsWaiting() > 0) turn();
    expect(answers).toHaveLength(2);
  });

  it("lays out at once the rest of a job under way ahead when hurried, and answers it once", () => {
    const { answers, onMessage, turn, turnsWaiting } = worker();
    onMessage({ ahead: ring() });
    turn();
    onMessage({ hurry: true });
    expect(answers.map((answer) => (answer?.kind === "web" ? answer.nodes.length : answer))).toEqual([40]);
    while (turnsWaiting() > 0) turn();
    expect(answers).toHaveLength(1);
  });
});
