// The book records that the publishing pages keep inside the universe. The store only merges the metadata
// and replaces the others whole; the publishing feature reads and writes their fields.

export type ContributorRole = "author" | "illustrator" | "translator";

export interface Contributor {
  name: string;
  role: ContributorRole;
}

export type RightsLicense = "reserved" | "ccBy" | "ccByNc" | "ccBySa" | "publicDomain";

/** The book's bibliographic data; every field optional. */
export interface UniverseMetadata {
  subtitle?: string;
  author?: string;
  contributors?: Contributor[];
  language?: string;
  publishedAt?: string;
  series?: string;
  seriesIndex?: number;
  identifier?: string;
  isbn?: string;
  keywords?: string[];
  publisher?: string;
  rights?: RightsLicense;
}

/** The export settings with their presets, replaced whole by `setPublishSettings`. */
// biome-ignore lint/style/noRestrictedImports: the book records still live with publishing
export type { PublishSettings } from "../publishing/model/PublishSettings";

/** The cover design, replaced whole by `setCover`. */
// biome-ignore lint/style/noRestrictedImports: the book records still live with publishing
export type { CoverDesign } from "../publishing/cover/CoverDesign";

/** The world-map picture of the front matter. */
export interface WorldMapImage {
  /** A JPEG data URL. */
  dataUrl: string;
}
