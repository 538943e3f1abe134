// Runs inside the real window beside the application: the search of one keystroke over the generated
// 400,000-word universe, without the panel, so that bench/world_tools.mjs can tell the search's own work from the
// scheduling around it and from the drawing of the results.
import { buildSearchIndexes } from "../../ui/features/search/searchIndexes";
import { searchUniverse, searchUniverseStepwise } from "../../ui/features/search/searchUniverse";
import { generateUniverse } from "./generateUniverse";

/** Milliseconds of each run. */
export interface SearchSteps {
  /** Every slice of the three indexes searched in one go. */
  searching: number[];
  /** The stepwise search the panel runs: from the query to its results, the waits between the slices included. */
  stepwise: number[];
  slices: number;
}

async function timeSearchSteps(rounds: number, rareWord: string, query: string): Promise<SearchSteps> {
  const universe = generateUniverse();
  const [longChapter, ...others] = universe.chapters;
  const ending = { type: "paragraph", content: [{ type: "text", text: `O ${rareWord} ao fim.` }] };
  const content = { ...longChapter.content, content: [...(longChapter.content.content ?? []), ending] };
  const indexes = buildSearchIndexes({ ...universe, chapters: [{ ...longChapter, content }, ...others] });
  const steps: SearchSteps = {
    searching: [],
    stepwise: [],
    slices: indexes.titleIndex.sliceCount + indexes.contentIndex.sliceCount + indexes.tagIndex.sliceCount,
  };
  for (let round = 0; round < rounds; round++) {
    const start = performance.now();
    searchUniverse(indexes, query);
    steps.searching.push(performance.now() - start);
    await new Promise((done) => setTimeout(done, 100));
    const stepwiseStart = performance.now();
    await new Promise((done) => searchUniverseStepwise(indexes, query, done));
    steps.stepwise.push(performance.now() - stepwiseStart);
    await new Promise((done) => setTimeout(done, 100));
  }
  return steps;
}

Object.assign(globalThis, { timeSearchSteps });
