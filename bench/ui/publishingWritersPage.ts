// Runs inside the real window: each book writer on the generated 400,000-word universe, from the universe
// to the finished file's bytes, host call included.
import { invokeHostCommand } from "../../ui/host/invokeHostCommand";
import { defaultPublishSettings } from "../../ui/features/publishing/model/defaultPublishSettings";
import {
  buildDocxEntries,
  buildEpubRequest,
  buildPdfSpec,
  renderMarkdownBook,
} from "../../ui/features/publishing/writers";
import { generateUniverse } from "./generateUniverse";

/** Builds the host request (or the text) and hands it to the step that gives the file's bytes. */
interface Writer {
  build(): unknown;
  finish(built: unknown): Promise<Uint8Array>;
}

export interface WriterTimes {
  /** From the universe to the file's bytes, host call included. */
  times: number[];
  /** The front end's own part: building the request or the text. */
  buildTimes: number[];
  bytes: number;
}

async function timeWriters(rounds: number): Promise<Record<string, WriterTimes>> {
  const universe = generateUniverse();
  const settings = defaultPublishSettings();
  const writers: Record<string, Writer> = {
    epub: {
      build: () => buildEpubRequest(universe, settings, "1.9.0", new Date()),
      finish: (request) => invokeHostCommand("export_epub", { ...(request as object) }),
    },
    pdf: {
      build: () => buildPdfSpec(universe, settings, "1.9.0"),
      finish: (spec) => invokeHostCommand("build_pdf", { spec }),
    },
    docx: {
      build: () => buildDocxEntries(universe, settings, "1.9.0"),
      finish: (entries) => invokeHostCommand("build_zip", { entries: entries as unknown[] }),
    },
    markdown: {
      build: () => renderMarkdownBook(universe, settings, "1.9.0"),
      finish: async (text) => new TextEncoder().encode(text as string),
    },
  };
  const results: Record<string, WriterTimes> = {};
  for (const [format, writer] of Object.entries(writers)) {
    const result: WriterTimes = { times: [], buildTimes: [], bytes: 0 };
    for (let round = 0; round < rounds; round++) {
      const start = performance.now();
      const built = writer.build();
      result.buildTimes.push(performance.now() - start);
      result.bytes = (await writer.finish(built)).length;
      result.times.push(performance.now() - start);
    }
    results[format] = result;
  }
  return results;
}

Object.assign(globalThis, { timeWriters });
