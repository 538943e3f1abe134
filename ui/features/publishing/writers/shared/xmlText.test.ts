import { describe, expect, it } from "vitest";
import { escapeXmlAttribute, escapeXmlText, xmlNamePart } from "./xmlText";

describe("text put into XML", () => {
  it("escapes markup characters, and quotation marks in attributes only", () => {
    expect(escapeXmlText('Tom & "Jerry" <3>')).toBe('Tom &amp; "Jerry" &lt;3&gt;');
    expect(escapeXmlAttribute('Tom & "Jerry" <3>')).toBe("Tom &amp; &quot;Jerry&quot; &lt;3&gt;");
  });

  it("makes ids valid name parts and leaves UUIDs as they are", () => {
    expect(xmlNamePart('mira"<1> x')).toBe("mira__1__x");
    expect(xmlNamePart("3f2b8c1e-9a4d-4e6f-8b7a-1c2d3e4f5a6b")).toBe("3f2b8c1e-9a4d-4e6f-8b7a-1c2d3e4f5a6b");
  });
});
