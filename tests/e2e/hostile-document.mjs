// A hand-edited document in which every record field holds a value of the wrong type: numbers for texts,
// strings for lists, null for records, objects for numbers, nodes and marks the editor does not know, and
// identifiers that name nothing (relations, mentions, tags, snapshot texts). Its last snapshot holds the
// texts as they stand, so that saving it unedited has nothing to add: the file must come back byte for byte.

import { readFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { runnerImport } from "vite";

const root = fileURLToPath(new URL("../..", import.meta.url));
const { version } = JSON.parse(readFileSync(join(root, "package.json"), "utf8"));

const TIME = "2025-03-01T10:00:00.000Z";

const paragraph = (...content) => ({ type: "paragraph", content });
const text = (value, marks) => (marks === undefined ? { type: "text", text: value } : { type: "text", text: value, marks });
const mention = (entityId, label) => ({ type: "entityMention", attrs: { entityId, label } });

// Nodes and marks no editor of this program writes, beside a mention of an entity that does not exist.
const strangeText = {
  type: "doc",
  content: [
    paragraph(text("O farol ", [{ type: "sparkle" }, { type: "bold" }]), mention("ent-gone", 5), text(" acende.")),
    { type: "hologram", attrs: { depth: {} }, content: [text("Luz que não existe.")] },
    paragraph(text(77)),
    { type: "heading", attrs: { level: "alto" }, content: [text("Título estranho")] },
    paragraph(mention("ent-porto", null), text(" espera.")),
  ],
};

const wellFormedText = { type: "doc", content: [paragraph(text("A maré sobe em "), mention("ent-porto", "Porto"), text("."))] };

function hostileUniverse() {
  return {
    id: "hostil",
    name: "Hostil",
    categories: [
      { id: "cat-gente", name: 42, color: 7, icon: {}, fieldTemplate: "Idade", createdAt: 5 },
      null,
      "categoria",
      12,
      { id: "cat-lugar", name: "Lugares", color: "#6b8f71", icon: "map-pin", fieldTemplate: [1, null, "Clima"], createdAt: TIME },
      { id: 9, name: "Sem identificador", color: "#000", createdAt: TIME },
    ],
    entities: [
      {
        id: "ent-mira",
        categoryId: 9,
        name: 17,
        aliases: "Mira",
        summary: { curta: true },
        tags: "tag-mar",
        customFields: "Idade: 30",
        relations: "ent-porto",
        createdAt: 1,
        updatedAt: null,
        content: "texto solto",
      },
      {
        id: "ent-porto",
        categoryId: "cat-lugar",
        name: "Porto",
        aliases: [3, "Cais", null],
        summary: 8,
        tags: [5, "tag-gone", "tag-mar", null],
        customFields: [null, { label: 4, value: {}, private: "sim" }, "campo", { label: "Clima", value: "Úmido" }],
        relations: [
          null,
          { id: 3, targetEntityId: "ent-gone", label: 9 },
          { id: "rel-vizinha", targetEntityId: "ent-mira", label: "vizinha" },
          { id: "rel-perdida", targetEntityId: "ent-gone", label: "perdida" },
          "ent-mira",
        ],
        createdAt: TIME,
        updatedAt: TIME,
        content: strangeText,
      },
      {
        id: "ent-vazia",
        categoryId: "cat-gente",
        name: "Vazia",
        aliases: null,
        summary: "",
        tags: null,
        customFields: null,
        relations: null,
        createdAt: TIME,
        updatedAt: TIME,
        content: { type: "doc", content: "parágrafo" },
      },
      { id: "ent-sem-categoria", categoryId: "cat-gone", name: "Órfã", aliases: [], summary: "", tags: [], customFields: [], relations: [], createdAt: TIME, updatedAt: TIME },
      null,
      3,
      "entidade",
      { id: 99, name: "Sem identificador" },
    ],
    chapters: [
      { id: "cap-um", title: 12, order: "1", content: strangeText, tags: "tag-mar", createdAt: {}, updatedAt: 3, reviewed: "sim" },
      { id: "cap-dois", title: "Segundo", order: {}, content: null, tags: [7, "tag-gone", "tag-mar"], createdAt: TIME, updatedAt: TIME },
      { id: "cap-tres", title: "Terceiro", order: 3, content: "texto", tags: null, createdAt: TIME, updatedAt: TIME, reviewed: true },
      { id: "cap-quatro", title: "Quarto", order: 4, content: wellFormedText, tags: ["tag-mar"], createdAt: TIME, updatedAt: TIME },
      { id: "cap-cinco", title: null, order: null, content: { type: "doc", content: [{ type: "paragraph", content: [null, 4] }] }, tags: [], createdAt: TIME, updatedAt: TIME },
      null,
      5,
      { id: {}, title: "Sem identificador", order: 6 },
    ],
    tags: [{ id: "tag-mar", name: 3 }, null, "etiqueta", { id: "tag-porto", name: "Porto" }, { id: 4, name: "Sem identificador" }],
    createdAt: 12,
    updatedAt: {},
    description: 5,
    writingStats: { dailyWords: "muitas", lastKnownTotal: {}, monthlyGoal: "50" },
    versionSnapshots: [null, "instantâneo", { timestamp: 5, contentHash: {}, data: "!!!" }],
    sharedExcerpts: [
      null,
      "trecho",
      { id: 1, text: 5, kind: "outro", sourceId: 4, sourceTitle: {}, shareCount: "três", firstSharedAt: 3, lastSharedAt: {} },
      { id: "exc-perdido", text: "Um trecho", kind: "quote", sourceId: "cap-gone", shareCount: 2, firstSharedAt: TIME, lastSharedAt: TIME },
    ],
    metadata: {
      subtitle: 3,
      author: 42,
      contributors: "Ana",
      language: 7,
      publishedAt: {},
      series: [],
      seriesIndex: "2",
      identifier: 9,
      isbn: 978,
      keywords: "mar, porto",
      publisher: null,
      rights: 5,
    },
    publish: null,
    cover: { ratio: "alto", background: null, texts: "título" },
    worldMap: { dataUrl: 5 },
  };
}

const load = async (path) => (await runnerImport(join(root, path), { configFile: false, logLevel: "silent" })).module;

// A snapshot of these texts as the program writes one, so that the texts read back as they stand.
async function snapshotOf(chapters, entities, timestamp) {
  const [{ buildSnapshotPayload, snapshotPayloadText }, { fnv1aHex }, { encodeSnapshotData }] = await Promise.all([
    load("ui/features/snapshots/snapshotPayload.ts"),
    load("ui/features/snapshots/fnv1aHex.ts"),
    load("ui/features/snapshots/snapshotCodec.ts"),
  ]);
  const named = (records) => records.filter((record) => typeof record?.id === "string");
  const payloadText = snapshotPayloadText(buildSnapshotPayload({ chapters: named(chapters), entities: named(entities) }));
  return { timestamp, contentHash: fnv1aHex(payloadText), data: encodeSnapshotData(payloadText) };
}

/** The hostile document's text, as the program writes a document (two-space indentation, no final line break). */
export async function hostileDocumentText() {
  const universe = hostileUniverse();
  const gone = [{ id: "cap-gone", title: "Apagado", content: wellFormedText }];
  universe.versionSnapshots.push(
    await snapshotOf(gone, [{ id: "ent-gone", content: strangeText }], "2025-02-01T10:00:00.000Z"),
    await snapshotOf(universe.chapters, universe.entities, TIME),
  );
  return JSON.stringify({ schemaVersion: 1, appVersion: version, universe }, null, 2);
}

// A small world as the program writes one, with what another program or a later version adds at every level.
function foreignWorld() {
  return {
    id: "estrangeiro",
    name: "Estrangeiro",
    categories: [{ id: "cat-gente", name: "Gente", color: "#884422", createdAt: TIME, symbol: "★" }],
    entities: [
      {
        id: "ent-porto",
        categoryId: "cat-gente",
        name: "Porto",
        aliases: [],
        summary: "Cais antigo",
        tags: [],
        customFields: [{ label: "Clima", value: "Úmido", unit: "°C" }],
        relations: [],
        createdAt: TIME,
        updatedAt: TIME,
        content: wellFormedText,
        pronouns: "ele",
      },
      null,
    ],
    chapters: [
      { id: "cap-um", title: "Primeiro", order: 0, content: null, tags: [], createdAt: TIME, updatedAt: TIME, mood: "calmo" },
      { id: "cap-dois", title: "Segundo", order: 1, tags: [], createdAt: TIME, updatedAt: TIME },
      { id: "cap-tres", title: "Terceiro", order: 2, content: wellFormedText, tags: [], createdAt: TIME, updatedAt: TIME, reviewed: true },
      "capítulo",
      7,
    ],
    tags: [],
    createdAt: TIME,
    updatedAt: TIME,
    writingStats: "muitas",
    versionSnapshots: { 0: "um", 1: "dois" },
    metadata: { author: "Ana", publishedAt: { ano: 2025 }, language: "pt-BR", audience: "adulto" },
    publish: {
      format: "epub",
      mentions: "footnotes",
      tocDepth: 3,
      frontMatter: { titlePage: true, rightsPage: true, rightsPageText: "© {autor}", dedication: true, dedicationText: "Para Ana", worldMap: false },
      pdf: { pageSize: "letter", pageNumbers: true, runningHead: true },
      presets: [{ id: "p1", label: "Beta" }, "antigo"],
      layout: { bleedMm: 3 },
    },
    atlas: { layers: ["relevo"] },
  };
}

// Halves of surrogate pairs without their other halves in every text the host is handed: the name (the recent
// list, the save dialog, the export's file name), a chapter title and an entry name (the books).
function halvedWorld() {
  const told = { type: "doc", content: [paragraph(text("Ondas \udc00 e "), mention("ent-mira", "Mira\ud83d"), text("."))] };
  return {
    id: "metades",
    name: "Mar\ud800 alto",
    categories: [{ id: "cat-gente", name: "Gente\udbff", color: "#884422", createdAt: TIME }],
    entities: [
      { id: "ent-mira", categoryId: "cat-gente", name: "Mira\ud83d", aliases: ["\udc00"], summary: "Faroleira\ud800", tags: [], customFields: [], relations: [], createdAt: TIME, updatedAt: TIME },
    ],
    chapters: [{ id: "cap-um", title: "Capítulo \udc00", order: 0, content: told, tags: [], createdAt: TIME, updatedAt: TIME }],
    tags: [],
    createdAt: TIME,
    updatedAt: TIME,
    writingStats: { dailyWords: {}, lastKnownTotal: 0 },
    versionSnapshots: [],
    metadata: { author: "Ana\ud800", language: "pt-BR" },
  };
}

// An entry whose name is five megabytes long, named in full by a mention without a label of its own.
function longNamedWorld() {
  const told = { type: "doc", content: [paragraph(text("Chegou "), mention("ent-longo", null), text(" ao cais."))] };
  const entity = (id, name) => ({ id, categoryId: "cat-gente", name, aliases: [], summary: "", tags: [], customFields: [], relations: [], createdAt: TIME, updatedAt: TIME });
  return {
    id: "longo",
    name: "Longo",
    categories: [{ id: "cat-gente", name: "Gente", color: "#884422", createdAt: TIME }],
    entities: [entity("ent-longo", "Navegante ".repeat(500_000)), { ...entity("ent-mira", "Mira"), relations: [{ id: "rel", targetEntityId: "ent-longo", label: "filha" }] }],
    chapters: [{ id: "cap-um", title: "Chegada", order: 0, content: told, tags: [], createdAt: TIME, updatedAt: TIME }],
    tags: [],
    createdAt: TIME,
    updatedAt: TIME,
    writingStats: { dailyWords: {}, lastKnownTotal: 0 },
    versionSnapshots: [],
  };
}

const documentText = (file) => JSON.stringify(file, null, 2);

/**
 * Hostile documents as the program writes a document, each saved by this version without an edit byte for byte:
 * `name`, the file's `text`, and `chapter`, the title of a chapter the case retitles.
 */
export async function hostileDocuments() {
  const halved = halvedWorld();
  // The statistics as a save books them, so that the save has nothing to add.
  const [{ totalWords }, { readUniverse }] = await Promise.all([
    load("ui/features/rich-text/totalWords.ts"),
    load("ui/features/universe/read/readUniverse.ts"),
  ]);
  const longNamed = longNamedWorld();
  for (const world of [halved, longNamed]) {
    world.writingStats.lastKnownTotal = totalWords(readUniverse(world));
    world.versionSnapshots.push(await snapshotOf(world.chapters, world.entities, TIME));
  }
  const foreign = foreignWorld();
  return [
    { name: "every field of the wrong type", text: await hostileDocumentText(), chapter: "Quarto" },
    {
      name: "keys of another program at every level and a history that is no list",
      text: documentText({ origin: "outro programa", schemaVersion: 1, appVersion: version, universe: foreign, signature: { by: "x" } }),
      chapter: "Segundo",
    },
    { name: "lone surrogate halves in the texts the host is handed", text: documentText({ schemaVersion: 1, appVersion: version, universe: halved }), chapter: "Capítulo \ufffd" },
    { name: "an entry named by five megabytes", text: documentText({ schemaVersion: 1, appVersion: version, universe: longNamed }), chapter: "Chegada" },
  ];
}
