// @vitest-environment node
import { describe, expect, it } from "vitest";
import type { Tag } from "../universe/model";
import { tagSuggestions } from "./tagSuggestions";

const tag = (id: string, name = id): Tag => ({ id, name });
const dragonsAndDungeons = [tag("dragons", "Dragons"), tag("dungeons", "Dungeons"), tag("elves", "Elves")];

describe("tagSuggestions", () => {
  it.each<[string, Tag[], string[], string, string[]]>([
    ["a letter matches every name holding it", dragonsAndDungeons, [], "d", ["dragons", "dungeons"]],
    ["letter case is ignored", dragonsAndDungeons, [], "DRA", ["dragons"]],
    ["the text is trimmed", dragonsAndDungeons, [], "  ungeo ", ["dungeons"]],
    ["attached tags are never offered", dragonsAndDungeons, ["dragons"], "d", ["dungeons"]],
    ["a blank text offers nothing", dragonsAndDungeons, [], "   ", []],
    ["no accent folding", [tag("cancao", "Canção")], [], "cancao", []],
    [
      "at most six, in stored order",
      "abcdefgh".split("").map((id) => tag(id, `x${id}`)),
      [],
      "x",
      ["a", "b", "c", "d", "e", "f"],
    ],
  ])("%s", (_name, tags, selected, typed, expected) => {
    expect(tagSuggestions(tags, selected, typed).map((found) => found.id)).toEqual(expected);
  });
});
