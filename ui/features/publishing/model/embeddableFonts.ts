import loraRegular from "@fontsource/lora/files/lora-latin-400-normal.woff?url";
import loraItalic from "@fontsource/lora/files/lora-latin-400-italic.woff?url";
import loraBold from "@fontsource/lora/files/lora-latin-700-normal.woff?url";
import loraBoldItalic from "@fontsource/lora/files/lora-latin-700-italic.woff?url";
import publicSansRegular from "@fontsource/public-sans/files/public-sans-latin-400-normal.woff?url";
import publicSansItalic from "@fontsource/public-sans/files/public-sans-latin-400-italic.woff?url";
import publicSansBold from "@fontsource/public-sans/files/public-sans-latin-700-normal.woff?url";
import publicSansBoldItalic from "@fontsource/public-sans/files/public-sans-latin-700-italic.woff?url";
import type { BodyFont } from "./bodyFonts";
import type { EpubResource } from "./EpubResource";

export interface EmbeddableFontFile {
  font: BodyFont;
  /** The file's name inside the book. */
  fileName: string;
  /** Where the front end's own assets serve it (the bundler adds a content hash to the name). */
  assetUrl: string;
  weight: 400 | 700;
  style: "normal" | "italic";
}

/** The woff files an EPUB can embed, latin subset, in the order they are written into the book. */
export const EMBEDDABLE_FONTS: readonly EmbeddableFontFile[] = [
  { font: "Lora", fileName: "lora-400.woff", assetUrl: loraRegular, weight: 400, style: "normal" },
  { font: "Lora", fileName: "lora-400i.woff", assetUrl: loraItalic, weight: 400, style: "italic" },
  { font: "Lora", fileName: "lora-700.woff", assetUrl: loraBold, weight: 700, style: "normal" },
  { font: "Lora", fileName: "lora-700i.woff", assetUrl: loraBoldItalic, weight: 700, style: "italic" },
  { font: "Public Sans", fileName: "public-sans-400.woff", assetUrl: publicSansRegular, weight: 400, style: "normal" },
  { font: "Public Sans", fileName: "public-sans-400i.woff", assetUrl: publicSansItalic, weight: 400, style: "italic" },
  { font: "Public Sans", fileName: "public-sans-700.woff", assetUrl: publicSansBold, weight: 700, style: "normal" },
  {
    font: "Public Sans",
    fileName: "public-sans-700i.woff",
    assetUrl: publicSansBoldItalic,
    weight: 700,
    style: "italic",
  },
];

const WOFF_MIME = "font/woff";
/** Every woff file starts with "wOFF". */
const WOFF_SIGNATURE = [0x77, 0x4f, 0x46, 0x46];

export function embeddableFontFiles(name: string): EmbeddableFontFile[] {
  return EMBEDDABLE_FONTS.filter((row) => row.font === name);
}

export function isEmbeddableFont(name: string): boolean {
  return embeddableFontFiles(name).length > 0;
}

type FetchAsset = (url: string) => Promise<Response>;

async function fetchFontFile(row: EmbeddableFontFile, fetchAsset: FetchAsset): Promise<EpubResource> {
  const response = await fetchAsset(row.assetUrl);
  if (response.status !== 200) {
    throw new Error(`Arquivo de fonte indisponível: ${row.fileName} (${row.assetUrl}, HTTP ${response.status})`);
  }
  const bytes = new Uint8Array(await response.arrayBuffer());
  // The asset handler answers an unknown path with the entry page; that must never go into a book as a font.
  if (!WOFF_SIGNATURE.every((byte, index) => bytes[index] === byte)) {
    throw new Error(`Arquivo de fonte inválido: ${row.fileName} (${row.assetUrl}) não é um arquivo WOFF`);
  }
  return { name: row.fileName, mime: WOFF_MIME, bytes };
}

/**
 * The font's files as book resources, in table order, fetched together from the front end's own assets.
 * Fails as a whole when one file cannot be fetched or is not a woff file. A font without files gives none.
 */
export function loadEmbeddedFonts(name: string, fetchAsset: FetchAsset = (url) => fetch(url)): Promise<EpubResource[]> {
  return Promise.all(embeddableFontFiles(name).map((row) => fetchFontFile(row, fetchAsset)));
}
