import { describe, expect, it } from "vitest";
import { wellFormedText, withWellFormedTexts } from "./wellFormedText";

describe("the text every book writer hands on", () => {
  it.each([
    ["plain", "plain"],
    ["a\u0000b\u0008c\u000Bd\u000Ce\u001Ff", "abcdef"],
    ["tab\tline\nreturn\r", "tab\tline\nreturn\r"],
    ["\uFFFE\uFFFFx", "x"],
    ["del\u007F nel\u0085 csi\u009B c1\u0080\u009F end", "del nel csi c1 end"],
    ["kept \u00A0\u00A1ç", "kept \u00A0\u00A1ç"],
    ["pair 😀 kept", "pair 😀 kept"],
    ["lone \uD83D high", "lone \uFFFD high"],
    ["lone \uDE00 low", "lone \uFFFD low"],
    ["\uDE00\uD83D", "\uFFFD\uFFFD"],
    ["end \uD83D", "end \uFFFD"],
  ])("of %j is %j", (text, expected) => {
    expect(wellFormedText(text)).toBe(expected);
  });

  it("drops exactly the C0 and C1 controls but tab, line feed and return, DEL, U+FFFE and U+FFFF", () => {
    const dropped = (code: number) =>
      (code < 0x20 && ![0x09, 0x0a, 0x0d].includes(code)) || (code >= 0x7f && code <= 0x9f) || code >= 0xfffe;
    const wrong = [];
    for (let code = 0; code <= 0xffff; code++) {
      if (code >= 0xd800 && code <= 0xdfff) continue;
      const character = String.fromCharCode(code);
      if (wellFormedText(`a${character}b`) !== (dropped(code) ? "ab" : `a${character}b`)) wrong.push(code.toString(16));
    }
    expect(wrong).toEqual([]);
  });

  it("reaches every text of a request and leaves untouched lists, records and bytes as they are", () => {
    const keywords = ["sea", "isles"];
    const bytes = new Uint8Array([0, 1]);
    const request = { title: "A\uD83D", chapters: [{ title: "B\u0000", subheadings: [{ title: "C\uDE00" }] }], keywords, bytes, count: 2 };
    const clean = withWellFormedTexts(request);
    expect(clean).toEqual({ title: "A\uFFFD", chapters: [{ title: "B", subheadings: [{ title: "C\uFFFD" }] }], keywords, bytes, count: 2 });
    expect(clean.keywords).toBe(keywords);
    expect(clean.bytes).toBe(bytes);
    expect(request.title).toBe("A\uD83D");
  });
});
