import { describe, expect, it } from "vitest";
import { editedShownName } from "./editedShownName";
import { shownName } from "./shownName";

describe("editedShownName", () => {
  // A name of ten characters shown as its first four and "…".
  const name = "Estrela do";
  const field = { value: name, shown: shownName(name, 4) };

  it.each([
    ["typed before the …", "EsXtr…", "EsXtrela do", "EsXtr…"],
    ["typed after the …", "Estr…!", "Estrela do!", "Estrela do!"],
    ["a letter of the start deleted", "Etr…", "Etrela do", "Etr…"],
    ["the start replaced, the … left", "Norte…", "Norteela do", "Norte…"],
    ["the … deleted", "Estr", "Estr", "Estr"],
    ["the whole text replaced", "Norte", "Norte", "Norte"],
    ["emptied", "", "", ""],
  ])("%s", (_, edited, value, shown) => {
    expect(field.shown).toBe("Estr…");
    expect(editedShownName(field, edited)).toEqual({ value, shown });
  });

  it("gives a value shown whole back as edited", () => {
    expect(editedShownName({ value: "Estrela", shown: "Estrela" }, "Estrela…")).toEqual({ value: "Estrela…", shown: "Estrela…" });
  });

  it("keeps a name of megabytes whole through an edit of its start, and what was typed in the field", () => {
    const long = "Estrela do Norte ".repeat(300_000);
    const edited = `O${shownName(long)}`;
    expect(editedShownName({ value: long, shown: shownName(long) }, edited)).toEqual({ value: `O${long}`, shown: edited });
  });

  it("cuts a text pasted whole once it passes all bounds", () => {
    const pasted = "Estrela do Norte ".repeat(1_000);
    expect(editedShownName({ value: "", shown: "" }, pasted)).toEqual({ value: pasted, shown: shownName(pasted) });
  });
});
