// A small book of the cases where formats used to part ways, one chapter each, for the writers' tests and for
// reading the four built files back with other programs: the same words, numbers, breaks and marks must come
// out of every one of them.
import type { RichTextNode } from "../../rich-text/RichTextDocument";
import { doc, paragraph, text } from "../../rich-text/testDocuments";
import type { Universe } from "../../universe/model";
import { testChapter, testUniverse } from "../../universe/testUniverse";
import { defaultPublishSettings } from "../model/defaultPublishSettings";
import type { PublishSettings } from "../model/PublishSettings";

const hardBreak: RichTextNode = { type: "hardBreak" };
const codeBlock = (code: string): RichTextNode => ({ type: "codeBlock", content: [text(code)] });
const item = (words: string): RichTextNode => ({ type: "listItem", content: [paragraph(text(words))] });

export const LONG_ADDRESS = "https://example.org/archive/harbour-records/volume-seven/index.html?chapter=twelve&page=forty-two";
export const UNBROKEN_WORD = "Aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";

/** Each chapter's title, and the paragraphs a reader gets back from it: lines parted by line feeds. */
export const EDGE_CHAPTERS: readonly { title: string; content: RichTextNode[]; read: string[] }[] = [
  {
    title: "Numbers",
    content: [
      paragraph(text("Counting on.")),
      { type: "orderedList", attrs: { start: 5 }, content: [item("fifth"), item("sixth")] },
      { type: "orderedList", attrs: { start: 1 }, content: [item("first")] },
    ],
    read: ["Counting on.", "5. fifth", "6. sixth", "1. first"],
  },
  {
    title: "Breaks",
    content: [paragraph(text("Verse one"), hardBreak, hardBreak, text("verse two"), hardBreak, text("verse three"))],
    read: ["Verse one\n\nverse two\nverse three"],
  },
  {
    title: "Letters",
    content: [
      paragraph(text("Jose\u0301 read the Title\u0007with\u0001controls.")),
      paragraph(text("One line\u2028and the next\u0085and the last.")),
    ],
    read: ["José read the Title with controls.", "One line\nand the next\nand the last."],
  },
  {
    title: "Year",
    content: [paragraph(text("1999 was the year.")), paragraph(text("Then it ended."))],
    read: ["1999 was the year.", "Then it ended."],
  },
  {
    title: "Addresses",
    content: [
      paragraph(text("Two long words follow.")),
      paragraph(text(`See ${LONG_ADDRESS} for more.`)),
      paragraph(text(`Then ${UNBROKEN_WORD} ends, and ana_lima@example.com wrote.`)),
    ],
    read: [
      "Two long words follow.",
      `See ${LONG_ADDRESS} for more.`,
      `Then ${UNBROKEN_WORD} ends, and ana_lima@example.com wrote.`,
    ],
  },
  {
    title: "Foreign lines",
    // Another program's file holds line feeds inside a text, where the editor writes hard breaks.
    content: [paragraph(text("Lines from elsewhere\nand their next."))],
    read: ["Lines from elsewhere\nand their next."],
  },
  {
    title: "Code",
    // A code block is not part of the book, wherever it stands.
    content: [
      { type: "blockquote", content: [paragraph(text("Quoted words.")), codeBlock("let quoted = 1;")] },
      { type: "bulletList", content: [{ type: "listItem", content: [paragraph(text("listed")), codeBlock("let listed = 2;")] }] },
    ],
    read: ["Quoted words.", "\u2022 listed"],
  },
];

export const EDGE_DEDICATION = "For Ana,\n\nand Rui\n\n\nand the sea";
/** The dedication's lines as every format shows them: an empty line stays an empty line. */
export const EDGE_DEDICATION_LINES = ["For Ana,", "", "and Rui", "", "", "and the sea"];

export function edgeCaseBook(): Universe {
  return testUniverse({
    name: "Edges",
    metadata: { author: "Ana Lima", language: "pt-BR" },
    chapters: EDGE_CHAPTERS.map((chapter, index) =>
      testChapter(`edge-${index + 1}`, doc(...chapter.content), { title: chapter.title, order: index }),
    ),
  });
}

export function edgeCaseBookSettings(): PublishSettings {
  const defaults = defaultPublishSettings();
  return {
    ...defaults,
    typography: { ...defaults.typography, chapterOpening: "dropCap" },
    frontMatter: {
      ...defaults.frontMatter,
      titlePage: false,
      rightsPage: false,
      dedication: true,
      dedicationText: EDGE_DEDICATION,
    },
  };
}
