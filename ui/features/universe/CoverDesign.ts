// The cover design kept in the universe under `cover`. It is stored from the first edit in the designer;
// until then every reader works on a fresh default design (`getCoverDesign`).

/** The role of a text layer; the first four can follow the book metadata. */
export type CoverLayerId = "title" | "subtitle" | "series" | "author" | "custom";

export type CoverTextAlign = "left" | "center" | "right";

export type CoverFrame = "none" | "thin" | "double";

/** What fills the cover behind the texts. */
export type CoverBackground =
  | { kind: "color" /** A CSS colour. */; color: string }
  | { kind: "image" /** A JPEG picture as a base64 data URL. */; dataUrl: string };

export interface CoverTextLayer {
  id: CoverLayerId;
  /** The layer's own text: shown when the layer is unlinked, and always for "custom". */
  text?: string;
  /** Horizontal anchor as a share of the cover width; `align` says what is anchored there. */
  x: number;
  /** Vertical centre of the text block as a share of the cover height. */
  y: number;
  align: CoverTextAlign;
  /** Font size as a share of the cover width. */
  size: number;
  /** CSS colour of the text and of its frame. */
  color: string;
  visible: boolean;
  /** True when a linkable layer shows its own `text` instead of the metadata. */
  unlinked?: boolean;
  /** A body font name; absent means Lora. */
  font?: string;
  /** CSS font weight; absent means 600. */
  weight?: number;
  /** Absent means "none". */
  frame?: CoverFrame;
}

export interface CoverDesign {
  /** Cover height divided by cover width; absent means 1.33. */
  ratio?: number;
  background: CoverBackground;
  /** In painting order: a later layer lies over an earlier one. At most one layer per id. */
  texts: CoverTextLayer[];
}
