import { describe, expect, it } from "vitest";
import { universeStore } from "../universe/store";
import { testUniverse } from "../universe/testUniverse";
import { DocumentFiles } from "./DocumentFiles";

const store = () => universeStore.getState();

describe("DocumentFiles", () => {
  it("gives each document the store opens a file side of its own, the same while it stays open", () => {
    const files = new DocumentFiles();
    store().setUniverse(testUniverse(), "/atlas.fabulano");
    const atlas = files.open;
    atlas.keepFileKeys({ schemaVersion: 1, writtenBy: "outro programa", universe: null });
    store().updateChapter("c1", { title: "typed" });
    expect(files.open).toBe(atlas);

    const replacements = [
      () => store().restoreUniverse(testUniverse()),
      () => store().setUniverse(testUniverse(), "/atlas.fabulano"),
      () => store().closeUniverse(),
    ];
    let before = atlas;
    for (const replace of replacements) {
      replace();
      expect(before.isOpen()).toBe(false);
      expect(files.open).not.toBe(before);
      expect(files.open.fileKeys).toBeUndefined();
      before = files.open;
    }
  });
});
