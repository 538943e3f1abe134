// A small book that exercises every node type and the texts that need escaping, for the writers' tests and
// for reading the built files back with other programs.
import type { RichTextNode } from "../../rich-text/RichTextDocument";
import { doc, mention, paragraph, text } from "../../rich-text/testDocuments";
import type { Chapter, Entity, Universe } from "../../universe/model";
import { testChapter, testEntity, testUniverse } from "../../universe/testUniverse";
import { defaultPublishSettings } from "../model/defaultPublishSettings";
import type { PublishSettings } from "../model/PublishSettings";

const node = (type: string, content: RichTextNode[] = [], attrs?: Record<string, unknown>): RichTextNode =>
  attrs ? { type, attrs, content } : { type, content };
const item = (...content: RichTextNode[]) => node("listItem", content);
const heading = (level: number, ...content: RichTextNode[]) => node("heading", content, { level });

/** The entity whose id holds characters an XML name cannot. */
export const ODD_ID_ENTITY = 'mira"<1>';

export function testBook(): Universe {
  return testUniverse({
    name: "Atlas & <Ecos>",
    description: "A sea of islands.",
    metadata: {
      author: "Ana Lima",
      language: "en",
      identifier: "3f2b8c1e-9a4d-4e6f-8b7a-1c2d3e4f5a6b",
      isbn: "978-0-00--> x",
      rights: "ccBy",
      contributors: [{ name: "Rui", role: "translator" }],
    },
    categories: [{ id: "people", name: "People", color: "red", createdAt: "" }],
    entities: [
      testEntity(ODD_ID_ENTITY, "Mira <Tide>", {
        summary: "A pilot & guide.",
        customFields: [
          { label: "Ship", value: "Gull" },
          { label: "Secret", value: "Smuggler", private: true },
        ],
      }),
    ],
    chapters: [
      testChapter(
        "c1",
        doc(
          paragraph(
            text("First "),
            text("bold", "bold"),
            text(" "),
            text("slanted", "italic"),
            text(" "),
            text("struck", "strike"),
            text(" "),
            text("a*b", "code"),
            text(" words."),
          ),
          heading(1, text("Harbour")),
          heading(2, text("Quay")),
          heading(3, text("Market")),
          heading(1),
          paragraph(text("Met "), mention(ODD_ID_ENTITY), text(", then "), mention("gone"), text(".")),
          node("bulletList", [
            item(
              paragraph(text("one")),
              node("bulletList", [item(paragraph(text("two")), node("bulletList", [item(paragraph(text("three")))]))]),
            ),
            item(paragraph(text("first part")), paragraph(text("second part"))),
          ]),
          node("orderedList", [item(paragraph(text("alpha"))), item(paragraph(text("beta")))]),
          node("blockquote", [paragraph(text("Quoted line"))]),
          { type: "horizontalRule" },
          paragraph(text("Line one"), { type: "hardBreak" }, text("line two")),
          paragraph(text('Tom & "Jerry" <3 \u000Bend')),
          paragraph(text("# not a heading")),
          paragraph(text("1. not a list")),
          paragraph(text("- not a bullet, snake_case_word and *stars*")),
          node("codeBlock", [text("hidden code")]),
        ),
        { title: "Dawn", order: 0 },
      ),
      testChapter("c2", doc(paragraph(text("Second chapter words."))), { title: "  ", order: 1 }),
    ],
  });
}

export function testBookSettings(): PublishSettings {
  return { ...defaultPublishSettings(), epub: { ...defaultPublishSettings().epub, watermark: " Beta Reader " } };
}

/** The chapter words every reader should give back. */
export const TEST_BOOK_WORDS = ["Dawn", "Harbour", "Quoted line", "Second chapter words", "alpha", "three"];

/**
 * A chapter of what writers type and a book must give back as written: a bold word with its space inside the
 * mark, an e-mail address with "_", a tab-indented paragraph, typed tildes, a mention before a comma, and an
 * empty paragraph before the first words.
 */
export function readBackChapter(): Chapter {
  return testChapter(
    "read-back",
    doc(
      paragraph(),
      paragraph(text("Opening "), text("bold ", "bold"), text("word, then ana_lima@example.com wrote.")),
      paragraph(text("\tTabbed paragraph.")),
      paragraph(text("A literal ~~x~~ stays.")),
      paragraph(mention(ODD_ID_ENTITY), text(", said the pilot.")),
    ),
    { title: "Read back", order: 2 },
  );
}

/** The entity whose description, mentioning it before a comma, becomes its EPUB note. */
export const LIGHTHOUSE_ENTITY = "cuca";

/**
 * The letters a book has to print as written: the description of a note with the space a chosen mention
 * leaves before a comma, and custom fields that another program stored as numbers.
 */
export function lastLettersEntity(): Entity {
  const description = doc(paragraph(text("Keeper of "), mention(LIGHTHOUSE_ENTITY, "Cuca do Farol"), text(" , mesmo assim.")));
  const numberFields = [
    { label: 7, value: "sete" },
    { label: "Age", value: 5 },
  ];
  return testEntity(LIGHTHOUSE_ENTITY, "Cuca do Farol", { content: description, customFields: numberFields as never });
}

/**
 * A chapter of letters that come out wrong when a writer forgets one: an opening dash, control characters
 * another program left (DEL, NEL, CSI), letters written with combining marks, addresses holding markup,
 * hard breaks in a row.
 */
export function lastLettersChapter(): Chapter {
  return testChapter(
    "last-letters",
    doc(
      paragraph(text("— Who goes there? asked "), mention(LIGHTHOUSE_ENTITY), text(" , calmly.")),
      paragraph(text("Controls del\u007F nel\u0085 csi\u009B gone.")),
      paragraph(text("Composed O\u0308l and ca\u0303o.")),
      paragraph(text("See https://example.org/ação?q=1&x=<y>#frag and www.site_a.org/b_c now.")),
      paragraph(
        text("Verse one"),
        { type: "hardBreak" },
        { type: "hardBreak" },
        text("verse two"),
        { type: "hardBreak" },
        text("verse three"),
      ),
    ),
    { title: "Last letters", order: 3 },
  );
}
