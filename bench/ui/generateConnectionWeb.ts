// A deterministic world web of the size the connection-map benchmarks measure: 800 entries in four categories,
// 2,000 relations between random pairs (a quarter declared on both sides) and 100 short chapters mentioning
// five entries each, for about 1,000 co-mention edges: some 3,000 edges in all.
import type { RichTextNode } from "../../ui/features/rich-text/RichTextDocument";
import type { Category, Relation, Universe } from "../../ui/features/universe/model";
import { testChapter, testEntity, testUniverse } from "../../ui/features/universe/testUniverse";

const ENTITY_COUNT = 800;
const RELATION_COUNT = 2_000;
const CHAPTER_COUNT = 100;
const MENTIONS_PER_CHAPTER = 5;
const COLOURS = ["#b4553c", "#3c7bb4", "#5a8a3a", "#8a5ab4"];

function randomSource(seed: number): () => number {
  let state = seed;
  return () => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return state / 2147483648;
  };
}

const entityId = (index: number) => `00000000-0000-4000-8000-${String(index).padStart(12, "0")}`;

export function generateConnectionWeb(): Universe {
  const random = randomSource(11);
  const pick = () => Math.floor(random() * ENTITY_COUNT);
  const categories: Category[] = COLOURS.map((color, index) => ({
    id: `category-${index}`,
    name: `Categoria ${index + 1}`,
    color,
    createdAt: "2025-01-01T00:00:00.000Z",
  }));
  const relations: Relation[][] = Array.from({ length: ENTITY_COUNT }, () => []);
  for (let made = 0; made < RELATION_COUNT; made++) {
    const [source, target] = [pick(), pick()];
    if (source === target) continue;
    relations[source].push({ id: `r${made}`, targetEntityId: entityId(target), label: "conhece" });
    if (made % 4 === 0) relations[target].push({ id: `r${made}b`, targetEntityId: entityId(source), label: "conhece" });
  }
  const chapters = Array.from({ length: CHAPTER_COUNT }, (_, index) => {
    const mentions: RichTextNode[] = Array.from({ length: MENTIONS_PER_CHAPTER }, () => ({
      type: "entityMention",
      attrs: { entityId: entityId(pick()), label: null },
    }));
    return testChapter(`c${index}`, { type: "doc", content: [{ type: "paragraph", content: mentions }] }, {
      title: `Capítulo ${index + 1}`,
      order: index,
    });
  });
  const entities = relations.map((declared, index) =>
    testEntity(entityId(index), `Nome${index} Sobrenome`, {
      categoryId: categories[index % categories.length].id,
      relations: declared,
    }),
  );
  return testUniverse({ categories, entities, chapters });
}
