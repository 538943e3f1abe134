import { describe, expect, it } from "vitest";
import { editedShownName } from "./editedShownName";
import { shownName } from "./shownName";

describe("editedShownName", () => {
  // A name of ten characters shown as its first four and "…".
  const name = "Estrela do";
  const shown = shownName(name, 4);

  it.each([
    ["typed before the …", "EsXtr…", "EsXtrela do"],
    ["typed after the …", "Estr…!", "Estrela do!"],
    ["a letter of the start deleted", "Etr…", "Etrela do"],
    ["the … deleted", "Estr", "Estr"],
    ["the whole text replaced", "Norte", "Norte"],
    ["the start replaced, the … left", "Norte…", "Norteela do"],
    ["emptied", "", ""],
  ])("%s", (_, edited, expected) => {
    expect(shown).toBe("Estr…");
    expect(editedShownName(name, shown, edited)).toBe(expected);
  });

  it("gives a value shown whole back as edited", () => {
    expect(editedShownName("Estrela", "Estrela", "Estrela…")).toBe("Estrela…");
  });

  it("keeps a name of megabytes whole through an edit of its start", () => {
    const long = "Estrela do Norte ".repeat(300_000);
    const edited = `O${shownName(long)}`;
    expect(editedShownName(long, shownName(long), edited)).toBe(`O${long}`);
  });
});
