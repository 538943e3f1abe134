import { encodeJsonWithByteArrays } from "../../../host/byteArrayCodec";
import { fileService, invokeHostBuilder, type HostBuilder } from "../../../host";
import type { LanguageId } from "../../../i18n/languages";
import type { Universe } from "../../universe/model";
import type { PublishSettings } from "../model/PublishSettings";
import { buildDocxEntries } from "../writers/docx/buildDocxEntries";
import { buildEpubRequest, type EpubExtras } from "../writers/epub/buildEpubRequest";
import { renderMarkdownBook, renderMarkdownGlossary } from "../writers/markdown/renderMarkdown";
import { buildPdfSpec } from "../writers/pdf/buildPdfSpec";

/**
 * One book to write, with everything its writer reads, in values that cross to a worker unchanged. `locale`
 * is the interface language of the moment the export started, whose texts the book carries.
 */
export type BookJob = {
  universe: Universe;
  settings: PublishSettings;
  version: string;
  now: Date;
  locale: LanguageId;
} & (
  | { kind: "epub"; extras: EpubExtras }
  | { kind: "pdf" | "docx"; onlyGlossary: boolean }
  | { kind: "markdownBook" | "markdownGlossary" }
);

/**
 * What the export sends on: for the host's builders their argument object as `encodeJsonWithByteArrays` writes
 * it, for Markdown the file's UTF-8 bytes. The dictionary in use must be the one of `job.locale`.
 */
export function writeBookJob(job: BookJob): Uint8Array<ArrayBuffer> {
  const { universe, settings, version, now } = job;
  switch (job.kind) {
    case "epub":
      return encodeJsonWithByteArrays({ ...buildEpubRequest(universe, settings, version, now, job.extras) });
    case "pdf":
      return encodeJsonWithByteArrays({
        spec: buildPdfSpec(universe, settings, version, now, { onlyGlossary: job.onlyGlossary }),
      });
    case "docx":
      return encodeJsonWithByteArrays({
        entries: buildDocxEntries(universe, settings, version, now, { onlyGlossary: job.onlyGlossary }),
      });
    case "markdownBook":
      return new TextEncoder().encode(renderMarkdownBook(universe, settings, version));
    case "markdownGlossary":
      return new TextEncoder().encode(renderMarkdownGlossary(universe, settings));
  }
}

// The host builder that makes each format's file from what `writeBookJob` wrote; Markdown is its own file.
const HOST_BUILDERS: Readonly<Record<BookJob["kind"], HostBuilder | undefined>> = {
  epub: "export_epub",
  pdf: "build_pdf",
  docx: "build_zip",
  markdownBook: undefined,
  markdownGlossary: undefined,
};

/**
 * Makes the job's file and writes it to `path`: what `writeBookJob` wrote goes through the format's host
 * builder, or is the Markdown file itself. Rejects with the host's error text when a builder or the write fails.
 */
export async function saveBookJob(job: BookJob, path: string, written = writeBookJob(job)): Promise<void> {
  const builder = HOST_BUILDERS[job.kind];
  if (builder === undefined) await fileService.writeText(path, written);
  else await fileService.writeBytes(path, await invokeHostBuilder(builder, written));
}

/**
 * The universe as a book job carries it: without the cover design, whose picture no writer reads (the cover
 * comes drawn), and without the world map unless the book shows it, so that a picture of many megabytes is
 * neither copied to the worker nor decoded for nothing.
 */
export function bookJobUniverse(universe: Universe, includesWorldMap: boolean): Universe {
  const { cover: _cover, worldMap, ...book } = universe;
  return includesWorldMap && worldMap !== undefined ? { ...book, worldMap } : book;
}
