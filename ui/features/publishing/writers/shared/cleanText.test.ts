import { describe, expect, it } from "vitest";
import { cleanText, withCleanTexts } from "./cleanText";

describe("the one text rule of a book", () => {
  it.each([
    ["plain", "plain"],
    ["a\u0000b\u0008c\u000Bd\u000Ce\u001Ff", "a b c d e f"],
    ["Title\u0007with\u0001\u0002controls", "Title with controls"],
    ["gap \u0007 kept \u0007one", "gap  kept one"],
    ["\u0007edge\u0007", "edge"],
    ["tab\tline\nreturn\r\nalone\rend", "tab\tline\nreturn\nalone\nend"],
    ["\uFFFE\uFFFFx", "x"],
    ["del\u007F nel\u0085csi\u009B c1\u0080\u009F end", "del nel\ncsi c1 end"],
    ["line\u2028separator", "line\nseparator"],
    ["kept \u00A0\u00A1ç\u2029", "kept \u00A0\u00A1ç\u2029"],
    ["pair 😀 kept", "pair 😀 kept"],
    ["lone \uD83D high", "lone \uFFFD high"],
    ["lone \uDE00 low", "lone \uFFFD low"],
    ["\uDE00\uD83D", "\uFFFD\uFFFD"],
    ["end \uD83D", "end \uFFFD"],
    ["Jose\u0301 Go\u0308tz", "José Götz"],
  ])("of %j is %j", (text, expected) => {
    expect(cleanText(text)).toBe(expected);
  });

  it("drops exactly the C0 and C1 controls but tab, line feed, return and NEL, DEL, U+FFFE and U+FFFF", () => {
    const dropped = (code: number) =>
      (code < 0x20 && ![0x09, 0x0a, 0x0d].includes(code)) || (code >= 0x7f && code <= 0x9f && code !== 0x85) || code >= 0xfffe;
    const lineEnd = (code: number) => [0x0a, 0x0d, 0x85, 0x2028].includes(code);
    const wrong = [];
    for (let code = 0; code <= 0xffff; code++) {
      if (code >= 0xd800 && code <= 0xdfff) continue;
      const character = String.fromCharCode(code);
      const expected = dropped(code) ? "a b" : lineEnd(code) ? "a\nb" : `a${character}b`.normalize("NFC");
      if (cleanText(`a${character}b`) !== expected) wrong.push(code.toString(16));
    }
    expect(wrong).toEqual([]);
  });

  it("reaches every text of a record and leaves untouched lists, records and bytes as they are", () => {
    const keywords = ["sea", "isles"];
    const bytes = new Uint8Array([0, 1]);
    const request = {
      title: "A\uD83D",
      chapters: [{ title: "B\u0000", subheadings: [{ title: "C\uDE00" }] }],
      keywords,
      bytes,
      count: 2,
    };
    const clean = withCleanTexts(request);
    expect(clean).toEqual({
      title: "A\uFFFD",
      chapters: [{ title: "B", subheadings: [{ title: "C\uFFFD" }] }],
      keywords,
      bytes,
      count: 2,
    });
    expect(clean.keywords).toBe(keywords);
    expect(clean.bytes).toBe(bytes);
    expect(request.title).toBe("A\uD83D");
  });
});
