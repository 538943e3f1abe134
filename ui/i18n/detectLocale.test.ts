import { describe, expect, it } from "vitest";
import { detectLocale, type WebViewLanguages } from "./detectLocale";

describe("detectLocale", () => {
  it.each<[string, WebViewLanguages, "pt" | "en"]>([
    ["the first Portuguese or English entry decides", { languages: ["fr-FR", "en-GB", "pt-BR"], language: "fr-FR" }, "en"],
    ["letter case is ignored", { languages: ["PT-br"], language: "PT-br" }, "pt"],
    ["a bare primary tag counts", { languages: ["de", "pt"], language: "de" }, "pt"],
    ["only the part before the first hyphen is compared", { languages: ["ptx-BR", "en-pt"], language: "ptx-BR" }, "en"],
    ["empty entries are skipped", { languages: ["", "pt-PT"], language: "" }, "pt"],
    ["neither language in the list gives English", { languages: ["de-DE"], language: "de-DE" }, "en"],
    ["an empty list falls back to the single language", { languages: [], language: "pt-BR" }, "pt"],
    ["a missing list falls back to the single language", { language: "pt" }, "pt"],
    ["an empty list with an empty language gives English", { languages: [], language: "" }, "en"],
    ["nothing at all gives English", {}, "en"],
  ])("%s", (_, webView, expected) => {
    expect(detectLocale(webView)).toBe(expected);
  });
});
