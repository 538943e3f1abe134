/** A file the EPUB carries beside its pages (a font, a picture), referenced by its bare name. */
export interface EpubResource {
  name: string;
  /** The media type, e.g. "font/woff". */
  mime: string;
  bytes: Uint8Array;
}
