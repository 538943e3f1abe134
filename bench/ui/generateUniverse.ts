// A deterministic universe of the size the benchmarks measure: 400,000 chapter words in 120 chapters, one of
// them 50,000 words long, and 800 entities with descriptions. Chapters mix bold runs and entity mentions.
import { ENTITY_MENTION, type RichTextDocument, type RichTextNode } from "../../ui/features/rich-text/RichTextDocument";
import type { Universe } from "../../ui/features/universe/model";
import { testChapter, testEntity, testUniverse } from "../../ui/features/universe/testUniverse";

export const TOTAL_WORDS = 400_000;
const CHAPTER_COUNT = 120;
const ENTITY_COUNT = 800;
const LONG_CHAPTER_WORDS = 50_000;

const SYLLABLES = "ba ca de fi go lu ma ne po ra si ta vo zu ção lhe nho que tri bra".split(" ");
const WORDS_PER_PARAGRAPH = 80;

/** A small deterministic random source (a linear congruential generator). */
function randomSource(seed: number): () => number {
  let state = seed;
  return () => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return state / 2147483648;
  };
}

// A few thousand words of one to four syllables, so the text compresses about as well as prose does.
const VOCABULARY = (() => {
  const random = randomSource(7);
  const pick = () => SYLLABLES[Math.floor(random() * SYLLABLES.length)];
  return Array.from({ length: 3000 }, () => Array.from({ length: 1 + Math.floor(random() * 4) }, pick).join(""));
})();

function entityId(index: number): string {
  return `00000000-0000-4000-8000-${String(index).padStart(12, "0")}`;
}

function chapterId(index: number): string {
  return `10000000-0000-4000-8000-${String(index).padStart(12, "0")}`;
}

/**
 * A paragraph of exactly `words` words, shaped like prose from the editor: long plain runs, now and then an
 * italic run, a word whose first letters are bold (it counts as two), and mentions of two-word entity names.
 */
function paragraphOf(words: number, random: () => number): RichTextNode {
  const content: RichTextNode[] = [];
  let left = words;
  while (left > 0) {
    const roll = random();
    if (roll < 0.25 && left >= 2) {
      const mentioned = entityId(Math.floor(random() * ENTITY_COUNT));
      content.push({ type: ENTITY_MENTION, attrs: { entityId: mentioned, label: null } });
      left -= 2;
    } else if (roll < 0.35 && left >= 2) {
      content.push({ type: "text", marks: [{ type: "bold" }], text: " pala" }, { type: "text", text: "vra " });
      left -= 2;
    } else {
      const run = Math.min(left, 10 + Math.floor(random() * 30));
      const text = Array.from({ length: run }, () => VOCABULARY[Math.floor(random() * VOCABULARY.length)]).join(" ");
      const italic = roll < 0.45;
      content.push(italic ? { type: "text", marks: [{ type: "italic" }], text } : { type: "text", text: ` ${text} ` });
      left -= run;
    }
  }
  return { type: "paragraph", content };
}

function documentOf(words: number, seed: number): RichTextDocument {
  const random = randomSource(seed);
  const content: RichTextNode[] = [];
  for (let left = words; left > 0; left -= WORDS_PER_PARAGRAPH) {
    content.push(paragraphOf(Math.min(left, WORDS_PER_PARAGRAPH), random));
  }
  return { type: "doc", content };
}

export function generateUniverse(): Universe {
  const otherWords = TOTAL_WORDS - LONG_CHAPTER_WORDS;
  const others = CHAPTER_COUNT - 1;
  const wordsOf = (index: number) =>
    index === 0 ? LONG_CHAPTER_WORDS : Math.floor(otherWords / others) + (index <= otherWords % others ? 1 : 0);
  return testUniverse({
    id: "20000000-0000-4000-8000-000000000000",
    chapters: Array.from({ length: CHAPTER_COUNT }, (_, index) =>
      testChapter(chapterId(index), documentOf(wordsOf(index), index + 1), {
        title: `Capítulo ${index + 1}`,
        order: index,
      }),
    ),
    entities: Array.from({ length: ENTITY_COUNT }, (_, index) =>
      testEntity(entityId(index), `Nome${index} Sobrenome`, { content: documentOf(120, 10_000 + index) }),
    ),
  });
}
