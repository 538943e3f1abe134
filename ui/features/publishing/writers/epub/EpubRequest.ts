import type { ContributorRole } from "../../../universe/bookRecords";
import type { EpubResource } from "../../model/EpubResource";

// The argument object of the host's `export_epub` command and its records.

export interface EpubSubheading {
  title: string;
  /** The id of the element the contents entry links to. */
  anchor: string;
}

export interface EpubChapter {
  title: string;
  /** The page body's markup, inserted unchanged by the packager. */
  xhtml: string;
  inToc: boolean;
  showTitle: boolean;
  subheadings: EpubSubheading[];
}

export interface EpubContributor {
  name: string;
  role: ContributorRole | string;
}

/** Every key is sent; null stands for none. */
export interface EpubMetadata {
  author: string | null;
  subtitle: string | null;
  language: string | null;
  description: string | null;
  keywords: string[];
  publishedAt: string | null;
  license: string | null;
  identifier: string | null;
  isbn: string | null;
  publisher: string | null;
  contributors: EpubContributor[];
  series: string | null;
  seriesIndex: number | null;
}

/** Byte values are Uint8Array; the host transport sends them as lists of byte values. */
export interface EpubRequest {
  title: string;
  chapters: EpubChapter[];
  metadata: EpubMetadata;
  coverPng: Uint8Array | null;
  labels: { tableOfContents: string };
  stylesheet: string;
  resources: EpubResource[];
  /** False when the book has no table of contents: the packager writes no contents page (the navigation stays). */
  contentsPage: boolean;
}
