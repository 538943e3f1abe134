import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { NavigationRequestStore } from "../../shell/NavigationRequestStore";
import { doc, mention, paragraph } from "../rich-text/testDocuments";
import type { Universe } from "../universe/model";
import { universeStore } from "../universe/store";
import { testChapter, testEntity, testUniverse } from "../universe/testUniverse";
import ConnectionMapPage from "./ConnectionMapPage";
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
    expect([...document.querySelectorAll(".map-diagnostic-row strong")].map((row) => row.textContent)).toEqual([
      "2",
      "0",
      "0",
    ]);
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
    const shown = () => [document.querySelectorAll(".map-node").length, document.querySelectorAll(".map-relations line").length];
    const [nodes, lines] = shown();
    expect(nodes).toBeGreaterThan(0);
    expect(nodes).toBeLessThan(300);
    expect(lines).toBeLessThan(299);
    await vi.waitFor(() => expect(shown()).toEqual([300, 299]));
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
  // Workers that answer only when told to, so the page can be seen while they work.
  const asked: { job: MapLayoutJob; answer(): void }[] = [];
  class HeldWorker {
    onmessage: ((event: { data: unknown }) => void) | null = null;
    onerror = null;
    onmessageerror = null;
    postMessage(job: MapLayoutJob) {
      asked.push({ job, answer: () => this.onmessage?.({ data: runMapLayoutJob(job) }) });
    }
    terminate() {}
  }
  const answerAll = () =>
    act(async () => {
      for (const each of asked.splice(0)) each.answer();
    });
  const places = () => [...document.querySelectorAll(".map-node")].map((node) => node.getAttribute("transform"));
  const layingOut = () => screen.queryByRole("status")?.textContent;

  afterEach(() => {
    vi.unstubAllGlobals();
    asked.length = 0;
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
});
