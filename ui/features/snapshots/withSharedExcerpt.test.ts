// @vitest-environment node
import { describe, expect, it } from "vitest";
import type { Universe } from "../universe/model";
import { testUniverse } from "../universe/testUniverse";
import type { SharedExcerpt } from "./SharedExcerpt";
import { sharedExcerptsRanked } from "./sharedExcerptsRanked";
import { withSharedExcerpt, type CountedShare } from "./withSharedExcerpt";

const share = (text: string, now: string, parts: Partial<CountedShare> = {}): CountedShare => ({
  text,
  kind: "quote",
  id: `id-${now}`,
  now,
  ...parts,
});

const excerpt = (id: string, shareCount: number, lastSharedAt: string): SharedExcerpt => ({
  id,
  text: `texto ${id}`,
  kind: "quote",
  shareCount,
  firstSharedAt: "2025-01-01T00:00:00.000Z",
  lastSharedAt,
});

// 200 excerpts, each shared twice, the later ones more recently.
const fullLedger = (): SharedExcerpt[] =>
  Array.from({ length: 200 }, (_, index) => {
    const day = String((index % 28) + 1).padStart(2, "0");
    return excerpt(`e${index}`, 2, `2025-02-${day}T00:00:00.000Z`);
  });

describe("withSharedExcerpt", () => {
  it("creates an excerpt with the spacing-normalised text and only the sources given", () => {
    const universe = withSharedExcerpt(testUniverse(), share("  Olá \n mundo ", "t1"));
    expect(universe.sharedExcerpts).toEqual([
      { id: "id-t1", text: "Olá mundo", kind: "quote", shareCount: 1, firstSharedAt: "t1", lastSharedAt: "t1" },
    ]);
    const entityCard = share("Ana", "t1", { kind: "entity", sourceId: "ana", sourceTitle: "Personagem" });
    const card = withSharedExcerpt(testUniverse(), entityCard);
    expect(Object.keys(card.sharedExcerpts![0])).toEqual([
      "id",
      "text",
      "kind",
      "sourceId",
      "sourceTitle",
      "shareCount",
      "firstSharedAt",
      "lastSharedAt",
    ]);
  });

  it("counts a text again whatever its spacing, case or kind, in place", () => {
    let universe = testUniverse({ sharedExcerpts: [excerpt("first", 1, "t0")] });
    universe = withSharedExcerpt(universe, share("Olá   Mundo", "t1"));
    universe = withSharedExcerpt(universe, share("olá mundo", "t2"));
    const entityCard = share("OLÁ MUNDO", "t3", { kind: "entity", sourceId: "x", sourceTitle: "Vale" });
    universe = withSharedExcerpt(universe, entityCard);
    expect(universe.sharedExcerpts).toEqual([
      excerpt("first", 1, "t0"),
      {
        id: "id-t1",
        text: "OLÁ MUNDO",
        kind: "quote",
        shareCount: 3,
        firstSharedAt: "t1",
        lastSharedAt: "t3",
        sourceTitle: "Vale",
      },
    ]);
  });

  it("keeps the old source title when a share brings none", () => {
    let universe = withSharedExcerpt(testUniverse(), share("a b", "t1", { sourceTitle: "Capítulo 1" }));
    universe = withSharedExcerpt(universe, share("a b", "t2"));
    expect(universe.sharedExcerpts![0].sourceTitle).toBe("Capítulo 1");
  });

  it("gives the same universe for a blank text", () => {
    const universe = testUniverse();
    expect(withSharedExcerpt(universe, share(" \n\t\u00a0", "t1"))).toBe(universe);
  });

  it("drops the new excerpt past 200 when every other one was shared more, and ranks the list", () => {
    const full = testUniverse({ sharedExcerpts: fullLedger() });
    const universe = withSharedExcerpt(full, share("novo", "2025-03-01T00:00:00.000Z"));
    const kept = universe.sharedExcerpts!;
    expect(kept).toHaveLength(200);
    expect(kept.some((item) => item.text === "novo")).toBe(false);
    expect(kept).toEqual(sharedExcerptsRanked({ sharedExcerpts: fullLedger() }));
  });

  it("drops the least shared and, among equals, the longest ago", () => {
    const ledger = fullLedger();
    ledger[10] = excerpt("old", 1, "2025-01-01T00:00:00.000Z");
    ledger[20] = excerpt("recent", 1, "2025-01-09T00:00:00.000Z");
    const ids = withSharedExcerpt(
      testUniverse({ sharedExcerpts: ledger }),
      share("novo", "2025-03-01T00:00:00.000Z"),
    ).sharedExcerpts!.map((item) => item.id);
    expect(ids).not.toContain("old");
    expect(ids.slice(-2)).toEqual(["id-2025-03-01T00:00:00.000Z", "recent"]);
  });
});

describe("sharedExcerptsRanked", () => {
  it("orders by count, then latest share, then list order, in a new list", () => {
    const stored = [excerpt("a", 1, "t2"), excerpt("b", 3, "t1"), excerpt("c", 1, "t3"), excerpt("d", 1, "t2")];
    const universe: Pick<Universe, "sharedExcerpts"> = { sharedExcerpts: stored };
    const ranked = sharedExcerptsRanked(universe);
    expect(ranked.map((item) => item.id)).toEqual(["b", "c", "a", "d"]);
    expect(universe.sharedExcerpts).toBe(stored);
    expect(stored.map((item) => item.id)).toEqual(["a", "b", "c", "d"]);
  });

  it("gives an empty list without excerpts", () => {
    expect(sharedExcerptsRanked(testUniverse())).toEqual([]);
  });
});
