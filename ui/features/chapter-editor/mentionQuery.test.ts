// @vitest-environment node
import { describe, expect, it } from "vitest";
import { testEntity } from "../universe/testUniverse";
import { mentionMatches } from "./mentionMatches";
import { parseMentionQuery, type MentionQuery } from "./parseMentionQuery";

describe("parseMentionQuery", () => {
  it.each<[string, MentionQuery]>([
    ["Maria", { label: null, search: "Maria" }],
    ["her mother::Maria", { label: "her mother", search: "Maria" }],
    ["  her mother  :: Maria", { label: "her mother", search: " Maria" }],
    ["Joana::", { label: "Joana", search: "Joana" }],
    ["Joana::   ", { label: "Joana", search: "Joana" }],
    ["::Maria", { label: null, search: "Maria" }],
    ["  ::", { label: null, search: "" }],
    ["a::b::c", { label: "a", search: "b::c" }],
    ["Maria Clara]]", { label: null, search: "Maria Clara]]" }],
    ["", { label: null, search: "" }],
  ])("%j", (query, expected) => {
    expect(parseMentionQuery(query)).toEqual(expected);
  });
});

describe("mentionMatches", () => {
  const entities = [
    testEntity("mc", "Maria Clara"),
    testEntity("jo", "Joana", { aliases: ["A Maria Clara de antes"] }),
    testEntity("an", "Ângela"),
    testEntity("ma", "Marta"),
  ];
  it.each<[string, string, string[]]>([
    ["a space stays part of the search", "maria clara", ["mc", "jo"]],
    ["the search is trimmed and letter case ignored", "  MAR", ["mc", "jo", "ma"]],
    ["accents are not folded", "angela", []],
    ["a blank search lists every entity", " ", ["mc", "jo", "an", "ma"]],
  ])("%s", (_name, search, expected) => {
    expect(mentionMatches(entities, search).map((entity) => entity.id)).toEqual(expected);
  });

  it("lists at most eight, in stored order", () => {
    const many = Array.from({ length: 10 }, (_, index) => testEntity(`e${index}`, `Nome ${index}`));
    expect(mentionMatches(many, "nome").map((entity) => entity.id)).toEqual(many.slice(0, 8).map((e) => e.id));
  });
});
