import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { NavigationRequestStore } from "../../frame/NavigationRequestStore";
import { doc, mention, paragraph } from "../rich-text/testDocuments";
import type { Universe } from "../universe/model";
import { universeStore } from "../universe/store";
import { testChapter, testEntity, testUniverse } from "../universe/testUniverse";
import ConnectionMapPage from "./ConnectionMapPage";
import type { MapLayoutMessage } from "./mapLayoutAnswers";
import { runMapLayoutJob, type MapLayoutJob } from "./mapLayoutJob";

beforeAll(() => {
  // jsdom has neither pointer capture nor a 2D context; the page needs neither to work.
  Element.prototype.setPointerCapture = () => {};
  HTMLCanvasElement.prototype.getContext = (() => null) as typeof HTMLCanvasElement.prototype.getContext;
});
afterEach(cleanup);

const CATEGORIES = [
  { id: "people", name: "Personagem", color: "red", createdAt: "" },
  { id: "places", name: "Lugar", color: "blue", createdAt: "" },
];

// Ana knows Bento; Bento and Caio share a chapter; Rio, a place, stands alone.
function web(): Universe {
  return testUniverse({
    categories: CATEGORIES,
    entities: [
      testEntity("ana", "Ana", { relations: [{ id: "r1", targetEntityId: "bento", label: "conhece" }] }),
      testEntity("bento", "Bento"),
      testEntity("caio", "Caio"),
      testEntity("rio", "Rio", { categoryId: "places" }),
    ],
    chapters: [testChapter("c1", doc(paragraph(mention("bento"), mention("caio"))))],
  });
}

function openMap(universe: Universe) {
  universeStore.getState().setUniverse(universe, "/a.fabulano");
  return render(<ConnectionMapPage />);
}

const tab = (name: string) => fireEvent.click(screen.getByRole("tab", { name }));
const text = (selector: string) => document.querySelector(selector)?.textContent;
const nodeGroup = (entityId: string) => document.querySelector<SVGGElement>(`.map-node[data-entity-id="${entityId}"]`)!;
const nodePlace = (entityId: string) => nodeGroup(entityId).getAttribute("transform");

function press(element: Element, moves: [number, number][] = []) {
  fireEvent.pointerDown(element, { pointerId: 1, button: 0, clientX: 100, clientY: 100 });
  for (const [x, y] of moves) fireEvent.pointerMove(element, { pointerId: 1, clientX: x, clientY: y });
  const [x, y] = moves.at(-1) ?? [100, 100];
  fireEvent.pointerUp(element, { pointerId: 1, clientX: x, clientY: y });
}

describe("ConnectionMapPage", () => {
  it("renders nothing without a universe", () => {
    universeStore.getState().closeUniverse();
    expect(render(<ConnectionMapPage />).container.innerHTML).toBe("");
  });

  it("shows the empty state in every mode when the web has no edge, and no diagnostics", () => {
    openMap(testUniverse({ entities: [testEntity("ana", "Ana")] }));
    expect(text(".map-counts")).toBe("1 entidade · 0 relações tipadas · 0 menções");
    for (const mode of ["Foco", "Mundo", "Capítulos"]) {
      tab(mode);
      expect(document.querySelector(".map-empty")).not.toBeNull();
    }
    tab("Mundo");
    expect(document.querySelector(".map-diagnostic")).toBeNull();
  });

  it("focuses the first entity, and a click in world mode focuses the clicked one", () => {
    openMap(web());
    expect(text(".map-card-name")).toBe("Ana");
    expect(text(".map-card-meta")).toBe("Personagem · 0 menções");
    expect(document.querySelectorAll(".map-node")).toHaveLength(2);
    tab("Mundo");
    expect([...document.querySelectorAll(".map-diagnostic-row strong")].map((row) => row.textContent)).toEqual(["2", "0", "0"]);
    expect(document.querySelectorAll(".map-loose")).toHaveLength(2);
    press(nodeGroup("bento"));
    expect(screen.getByRole("tab", { name: "Foco" }).getAttribute("aria-selected")).toBe("true");
    expect(text(".map-card-name")).toBe("Bento");
    fireEvent.click(screen.getByRole("button", { name: "Abrir ficha da entidade →" }));
    expect(NavigationRequestStore.getState().requested).toEqual({ type: "entity", id: "bento" });
  });

  it("counts co-mentions only with their layer on", () => {
    openMap(web());
    tab("Mundo");
    fireEvent.click(screen.getByRole("button", { name: "Menções · 1" }));
    expect(document.querySelectorAll(".map-loose")).toHaveLength(1);
    expect(document.querySelectorAll(".map-mentions line")).toHaveLength(1);
  });

  it("leaves a dragged node where it was dropped until the mode changes", () => {
    openMap(web());
    tab("Mundo");
    const before = nodePlace("ana");
    // Without a laid-out canvas a screen pixel counts as one drawing unit.
    press(nodeGroup("ana"), [[130, 90]]);
    const [x, y] = /translate\((\S+) (\S+)\)/.exec(before!)!.slice(1).map(Number);
    expect(nodePlace("ana")).toBe(`translate(${x + 30} ${y - 10})`);
    expect(screen.getByRole("tab", { name: "Mundo" }).getAttribute("aria-selected")).toBe("true");
    tab("Foco");
    tab("Mundo");
    expect(nodePlace("ana")).not.toBe(`translate(${x + 30} ${y - 10})`);
  });

  it("shows a layout switched back to as the drawing it left, and draws again once the universe changed", () => {
    openMap(web());
    tab("Mundo");
    const world = nodeGroup("rio");
    tab("Foco");
    expect(nodeGroup("rio")).toBeNull();
    tab("Mundo");
    expect(nodeGroup("rio")).toBe(world);
    expect(document.querySelectorAll(".map-node")).toHaveLength(4);
    tab("Foco");
    act(() => universeStore.getState().deleteEntity("caio"));
    tab("Mundo");
    expect(nodeGroup("rio")).not.toBe(world);
    expect(document.querySelectorAll(".map-node")).toHaveLength(3);
  });

  it("draws a large web a part at each frame until every disc and line is shown", async () => {
    // A chain of 300 entries: 299 lines.
    const names = Array.from({ length: 300 }, (_, index) => `e${index}`);
    openMap(
      testUniverse({
        entities: names.map((id, index) =>
          testEntity(id, id, { relations: index === 0 ? [] : [{ id: `r${id}`, targetEntityId: names[index - 1], label: "" }] }),
        ),
      }),
    );
    tab("Mundo");
    const shown = () => [document.querySelectorAll(".map-node").length, relationSegments().length];
    const [nodes, lines] = shown();
    expect(nodes).toBeGreaterThan(0);
    expect(nodes).toBeLessThan(300);
    expect(lines).toBeLessThan(299);
    await vi.waitFor(() => expect(shown()).toEqual([300, 299]));
    const at = (index: number) => centre(nodePlace(`e${index}`)).join(" ");
    const chain = names.slice(1).map((_, index) => [at(index), at(index + 1)].sort().join(" "));
    expect(relationSegments().sort()).toEqual([...chain].sort());

    // A dragged entry takes its lines along; the others stay.
    press(nodeGroup("e299"), [[130, 90]]);
    const [x, y] = centre(nodePlace("e299"));
    const moved = chain.map((segment, index) => (index === 298 ? [at(298), `${x} ${y}`].sort().join(" ") : segment));
    expect(relationSegments().sort()).toEqual(moved.sort());
  });

  // A chain of 300 entries, ten to a chapter: 299 relations, 300 chapter links, 30 × 45 co-mentions.
  function largeWeb(): Universe {
    const names = Array.from({ length: 300 }, (_, index) => `e${index}`);
    return testUniverse({
      entities: names.map((id, index) =>
        testEntity(id, id, { relations: index === 0 ? [] : [{ id: `r${id}`, targetEntityId: names[index - 1], label: "" }] }),
      ),
      chapters: Array.from({ length: 30 }, (_, chapter) =>
        testChapter(`c${chapter}`, doc(paragraph(...names.slice(chapter * 10, chapter * 10 + 10).map((id) => mention(id))))),
      ),
    });
  }
  const count = (selector: string) => document.querySelectorAll(selector).length;
  // Each straight segment of the relation lines as its two ends, "x y", in sorted order.
  const relationSegments = () =>
    [...document.querySelectorAll(".map-relations path")].flatMap((path) =>
      path
        .getAttribute("d")!
        .split("M")
        .slice(1)
        .map((segment) => {
          const [x1, y1, x2, y2] = segment.replace("L", " ").split(" ");
          return [`${x1} ${y1}`, `${x2} ${y2}`].sort().join(" ");
        }),
    );
  // Rounded, for ends worked out again from a box's corner.
  const ends = (...values: number[]) => values.map((value) => value.toFixed(6)).join(" ");
  const lineEnds = (selector: string) =>
    [...document.querySelectorAll(selector)].map((line) =>
      ends(...["x1", "y1", "x2", "y2"].map((name) => Number(line.getAttribute(name)))),
    );
  const centre = (transform: string | null) => /translate\((\S+) (\S+)\)/.exec(transform!)!.slice(1).map(Number);

  it("brings the co-mention lines after every other part of a large web, each once", async () => {
    openMap(largeWeb());
    tab("Mundo");
    fireEvent.click(screen.getByRole("button", { name: "Menções · 1350" }));
    expect(count(".map-node")).toBeGreaterThan(0);
    expect(count(".map-node")).toBeLessThan(300);
    expect(count(".map-mentions line")).toBe(0);
    await vi.waitFor(() => expect(count(".map-mentions line")).toBeGreaterThan(0));
    expect(count(".map-node")).toBe(300);
    expect(relationSegments()).toHaveLength(299);
    expect(new Set(lineEnds(".map-mentions line")).size).toBe(1350);
  });

  it("draws a large chapters web a part at each frame, the links last, and a dragged entity takes its name and links", async () => {
    openMap(largeWeb());
    tab("Capítulos");
    const [discs, names] = [count(".map-node"), count(".map-node-label")];
    expect(discs).toBeGreaterThan(0);
    expect(discs).toBeLessThan(300);
    expect(names).toBe(discs);
    expect(count(".map-mentions line")).toBe(0);
    await vi.waitFor(() => expect(count(".map-mentions line")).toBe(300));
    expect([count(".map-node"), count(".map-node-label"), count(".map-chapter")]).toEqual([300, 300, 30]);
    const boxCentres = new Map(
      [...document.querySelectorAll(".map-chapter")].map((box) => {
        const size = (name: string) => Number(box.getAttribute(name));
        return [box.textContent!.split(" ")[0], [size("x") + size("width") / 2, size("y") + size("height") / 2]];
      }),
    );
    const linkTo = (index: number, [x, y]: number[]) => ends(x, y, ...boxCentres.get(`c${Math.floor(index / 10)}`)!);
    const expectedLinks = (at: (index: number) => number[]) =>
      Array.from({ length: 300 }, (_, index) => linkTo(index, at(index)));
    const laidOut = Array.from({ length: 300 }, (_, index) => centre(nodePlace(`e${index}`)));
    expect(lineEnds(".map-mentions line").sort()).toEqual(expectedLinks((index) => laidOut[index]).sort());

    // The last entry: its disc, its name and its link follow the pointer; nothing else moves.
    press(nodeGroup("e299"), [[130, 90]]);
    const [x, y] = laidOut[299];
    expect(nodePlace("e299")).toBe(`translate(${x + 30} ${y - 10})`);
    const label = [...document.querySelectorAll(".map-node-label")].find((name) => name.textContent === "e299")!;
    expect(Number(label.getAttribute("x"))).toBe(x + 30);
    const moved = (index: number) => (index === 299 ? [x + 30, y - 10] : laidOut[index]);
    expect(lineEnds(".map-mentions line").sort()).toEqual(expectedLinks(moved).sort());
  });

  it("draws the chapters afresh, a part at each frame, on a switch back, while the web comes back as it was", async () => {
    openMap(largeWeb());
    tab("Mundo");
    await vi.waitFor(() => expect(count(".map-node")).toBe(300));
    const world = nodeGroup("e0");
    tab("Capítulos");
    await vi.waitFor(() => expect(count(".map-mentions line")).toBe(300));
    const places = Array.from({ length: 300 }, (_, index) => nodePlace(`e${index}`));
    const box = document.querySelector(".map-chapter");
    tab("Mundo");
    expect(nodeGroup("e0")).toBe(world);
    expect(count(".map-node")).toBe(300);
    tab("Capítulos");
    expect(count(".map-node")).toBeLessThan(300);
    expect(document.querySelector(".map-chapter")).not.toBe(box);
    await vi.waitFor(() => expect(count(".map-mentions line")).toBe(300));
    expect(Array.from({ length: 300 }, (_, index) => nodePlace(`e${index}`))).toEqual(places);
  });

  it("hides a category's entities and counts categories that still exist", () => {
    openMap(web());
    tab("Mundo");
    fireEvent.click(screen.getByRole("button", { name: "Lugar" }));
    expect(text(".map-categories .map-control-label")).toBe("Categorias · 1 de 2");
    expect(nodeGroup("rio")).toBeNull();
    // The diagnostics still count the whole web.
    expect(text(".map-diagnostic-row strong")).toBe("2");
    act(() => universeStore.getState().deleteCategory("places"));
    expect(text(".map-categories .map-control-label")).toBe("Categorias · 1 de 1");
  });
});

describe("ConnectionMapPage with a layout worker", () => {
  // Workers that answer only when told to, so the page can be seen while they work; an ended one never answers.
  // As the real one, a worker stops a job sent ahead at its next message, answering it null.
  const asked: { job: MapLayoutJob; ahead: boolean; answer(): void }[] = [];
  const workers = { started: 0, ended: 0 };
  const hurries: MapLayoutMessage[] = [];
  class HeldWorker {
    onmessage: ((event: { data: unknown }) => void) | null = null;
    onerror = null;
    onmessageerror = null;
    ended = false;
    stopped = new Set<MapLayoutJob>();
    constructor() {
      workers.started++;
    }
    postMessage(message: MapLayoutMessage) {
      if ("hurry" in message) return void hurries.push(message);
      for (const earlier of asked) if (earlier.ahead) this.stopped.add(earlier.job);
      const [job, ahead] = "ahead" in message ? [message.ahead, true] : [message, false];
      const data = () => (this.stopped.has(job) ? null : runMapLayoutJob(job));
      asked.push({ job, ahead, answer: () => this.ended || this.onmessage?.({ data: data() }) });
    }
    terminate() {
      this.ended = true;
      workers.ended++;
    }
  }
  const answerAll = () =>
    act(async () => {
      for (const each of asked.splice(0)) each.answer();
    });
  const places = () => [...document.querySelectorAll(".map-node")].map((node) => node.getAttribute("transform"));
  const layingOut = () => screen.queryByRole("status")?.textContent;

  afterEach(() => {
    cleanup();
    vi.unstubAllGlobals();
    asked.length = 0;
    Object.assign(workers, { started: 0, ended: 0 });
    hurries.length = 0;
  });

  it("says it is laying out until the worker answers, and shows a choice made again at once, as it was", async () => {
    vi.stubGlobal("Worker", HeldWorker);
    openMap(web());
    expect(layingOut()).toBe("Organizando o mapa…");
    expect(places()).toEqual([]);
    await answerAll();
    expect(layingOut()).toBeUndefined();
    expect(places()).toHaveLength(2);

    tab("Mundo");
    expect(layingOut()).toBe("Organizando o mapa…");
    await answerAll();
    const world = places();
    expect(world).toHaveLength(4);
    tab("Foco");
    tab("Mundo");
    expect(asked).toEqual([]);
    expect(layingOut()).toBeUndefined();
    expect(places()).toEqual(world);
  });

  it("lays out every switch in the one worker it keeps while shown, and ends it when the page goes", async () => {
    vi.stubGlobal("Worker", HeldWorker);
    const page = openMap(web());
    await answerAll();
    tab("Mundo");
    await answerAll();
    fireEvent.click(screen.getByRole("button", { name: "Menções · 1" }));
    await answerAll();
    expect(document.querySelectorAll(".map-mentions line")).toHaveLength(1);
    expect(workers).toEqual({ started: 1, ended: 0 });
    page.unmount();
    expect(workers).toEqual({ started: 1, ended: 1 });
  });

  it("lays out the latest choice at once, ending the work on the choices it replaced", async () => {
    vi.stubGlobal("Worker", HeldWorker);
    openMap(web());
    await answerAll();
    tab("Mundo");
    fireEvent.click(screen.getByRole("button", { name: "Menções · 1" }));
    fireEvent.click(screen.getByRole("button", { name: "Lugar" }));
    const latest = asked.at(-1)!.job;
    expect(latest.kind === "web" && latest.graph.nodes.map((node) => node.entityId)).toEqual(["ana", "bento", "caio"]);
    expect(workers.ended).toBe(2);
    await answerAll();
    expect(layingOut()).toBeUndefined();
    expect(places()).toHaveLength(3);
    expect(document.querySelectorAll(".map-mentions line")).toHaveLength(1);
  });
  // What a job lays out: a mode's entries, with the mention lines it draws.
  const laysOut = ({ job }: { job: MapLayoutJob }) =>
    job.kind === "web"
      ? `${job.mode} ${job.graph.nodes.map((node) => node.entityId).join(",")} mentions ${job.graph.mentions.length}`
      : `chapters ${job.graph.entities.length}`;
  const aheadAsked = () => vi.waitFor(() => expect(asked.length).toBeGreaterThan(0));
  // The world laid out in a held worker, which then is asked what to lay out ahead.
  const worldShownWithAheadAsked = async () => {
    vi.stubGlobal("Worker", HeldWorker);
    openMap(web());
    await answerAll();
    tab("Mundo");
    await answerAll();
    await aheadAsked();
  };

  it("lays out ahead, while a layout is shown, the likely next switches, which then show at once", async () => {
    vi.stubGlobal("Worker", HeldWorker);
    openMap(web());
    await answerAll();
    await aheadAsked();
    const ahead: string[] = [];
    while (asked.length > 0) {
      ahead.push(...asked.map(laysOut));
      await answerAll();
    }
    expect(ahead).toEqual(["focus ana,bento mentions 0", "world ana,bento,caio,rio mentions 0", "chapters 4"]);
    tab("Mundo");
    expect(layingOut()).toBeUndefined();
    expect(places()).toHaveLength(4);
    tab("Capítulos");
    expect(layingOut()).toBeUndefined();
    expect(document.querySelectorAll(".map-chapter")).toHaveLength(1);
    expect(asked).toEqual([]);
    expect(workers).toEqual({ started: 1, ended: 0 });
  });

  it("lays out ahead what is likely next to the choice shown, not to the one the writer just left", async () => {
    await worldShownWithAheadAsked();
    expect(asked.map(laysOut)).toEqual(["world ana,bento,caio,rio mentions 1"]);
    tab("Foco");
    await answerAll();
    await aheadAsked();
    expect(asked.map(laysOut)).toEqual(["focus ana,bento mentions 0"]);
  });

  it("sends a switch made while a layout is laid out ahead at once to the same worker, which stops the other", async () => {
    vi.stubGlobal("Worker", HeldWorker);
    openMap(web());
    await answerAll();
    await aheadAsked();
    tab("Mundo");
    expect(asked.map(({ ahead, ...job }) => `${ahead ? "ahead" : "asked"}: ${laysOut(job)}`)).toEqual([
      "ahead: focus ana,bento mentions 0",
      "asked: world ana,bento,caio,rio mentions 0",
    ]);
    expect(workers).toEqual({ started: 1, ended: 0 });
    await answerAll();
    expect(layingOut()).toBeUndefined();
    expect(places()).toHaveLength(4);
  });

  it("starts a category's layout when its control is pressed, in place of one ahead, and the click waits for it", async () => {
    await worldShownWithAheadAsked();
    const place = screen.getByRole("button", { name: "Lugar" });
    fireEvent.pointerDown(place, { button: 2 });
    expect(asked.map(laysOut)).toEqual(["world ana,bento,caio,rio mentions 1"]);
    fireEvent.pointerDown(place, { button: 0 });
    expect(asked.map(({ ahead, ...job }) => `${ahead ? "ahead" : "asked"}: ${laysOut(job)}`)).toEqual([
      "ahead: world ana,bento,caio,rio mentions 1",
      "ahead: world ana,bento,caio mentions 0",
    ]);
    fireEvent.click(place);
    expect(asked).toHaveLength(2);
    expect(hurries).toHaveLength(1);
    expect(layingOut()).toBe("Organizando o mapa…");
    await answerAll();
    expect(layingOut()).toBeUndefined();
    expect(places()).toHaveLength(3);
    expect(workers).toEqual({ started: 1, ended: 0 });
  });

  it("starts nothing on a press while a layout the writer asked for is under way", async () => {
    vi.stubGlobal("Worker", HeldWorker);
    openMap(web());
    await answerAll();
    tab("Mundo");
    fireEvent.pointerDown(screen.getByRole("button", { name: "Lugar" }), { button: 0 });
    expect(asked.map(({ ahead, ...job }) => `${ahead ? "ahead" : "asked"}: ${laysOut(job)}`)).toEqual([
      "asked: world ana,bento,caio,rio mentions 0",
    ]);
    await answerAll();
    expect(places()).toHaveLength(4);
  });

  it("waits for the layout under way ahead when the writer switches to it, without asking for it again", async () => {
    await worldShownWithAheadAsked();
    expect(asked.map(laysOut)).toEqual(["world ana,bento,caio,rio mentions 1"]);
    fireEvent.click(screen.getByRole("button", { name: "Menções · 1" }));
    expect(asked).toHaveLength(1);
    expect(hurries).toHaveLength(1);
    expect(layingOut()).toBe("Organizando o mapa…");
    await answerAll();
    expect(layingOut()).toBeUndefined();
    expect(document.querySelectorAll(".map-mentions line")).toHaveLength(1);
  });
});
