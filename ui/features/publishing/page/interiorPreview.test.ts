import { beforeEach, describe, expect, it } from "vitest";
import { currentDictionary, LocaleStore } from "../../../i18n";
import { doc, mention, paragraph, text } from "../../rich-text/testDocuments";
import { testChapter, testEntity, testUniverse } from "../../universe/testUniverse";
import { defaultPublishSettings } from "../model/defaultPublishSettings";
import type { PublishFormat } from "../model/PublishSettings";
import { interiorPreview } from "./interiorPreview";

beforeEach(() => LocaleStore.getState().setLocale("en"));

const universe = (title: string, ...runs: ReturnType<typeof text>[]) =>
  testUniverse({
    entities: [testEntity("e1", "Álvaro Galloway")],
    chapters: [testChapter("c1", doc(paragraph(...runs)), { title })],
  });

const preview = (book: ReturnType<typeof universe>, format: PublishFormat = "epub") =>
  interiorPreview(book, { ...defaultPublishSettings(), format }, currentDictionary());

describe("the Format step's sample page", () => {
  it("reads the text as written: no space before the punctuation after a mention or a styled word", () => {
    const book = universe("Dawn", mention("e1"), text(", so "), text("for", "bold"), text("."));
    expect(preview(book).text).toBe("Álvaro Galloway, so for.");
  });

  it("drops the space a chosen mention leaves before closing punctuation", () => {
    expect(preview(universe("Dawn", mention("e1"), text(" ; then"))).text).toBe("Álvaro Galloway; then");
  });

  it("cuts the text without splitting an emoji, and titles a blank chapter as the books do", () => {
    const book = universe("  ", text(`${"x".repeat(259)}😀 tail`));
    expect(preview(book).text).toBe("x".repeat(259));
    expect(preview(book).title).toBe("(untitled)");
  });

  it.each([
    ["epub", '"Lora", Georgia, "Times New Roman", serif', "❧"],
    ["pdf", '"Times New Roman", Times, serif', "*"],
  ] as const)("shows %s in the fonts and separator it prints", (format, fontFamily, separator) => {
    expect(preview(universe("Dawn", text("Words.")), format)).toMatchObject({ fontFamily, separator });
  });
});
