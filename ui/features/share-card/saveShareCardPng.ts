import { dialogService } from "../../host/dialogService";
import { fileService } from "../../host/fileService";
import { currentDictionary } from "../../i18n";
import { loadCardFonts } from "./cardFonts";
import { drawShareCard } from "./drawShareCard";
import { sanitizeCardFileName } from "./sanitizeCardFileName";
import type { ShareCardContent } from "./ShareCardContent";
import { shareFormat, type ShareFormatId } from "./shareFormats";
import type { ShareTheme } from "./shareThemes";

// Fixed in both languages.
const PNG_FILTER = { name: "Imagem PNG", extensions: ["png"] };

/** The card at its full size as PNG bytes; nothing when no 2D context can be had or encoding gives no data. */
export async function encodeShareCardPng(
  content: ShareCardContent,
  theme: ShareTheme,
  formatId: ShareFormatId,
): Promise<Uint8Array | undefined> {
  await loadCardFonts();
  const { width, height } = shareFormat(formatId);
  const canvas = document.createElement("canvas");
  canvas.width = width;
  canvas.height = height;
  const context = canvas.getContext("2d");
  if (context === null) {
    console.error("Cartão não salvo: não foi possível obter um contexto de desenho 2D.");
    return undefined;
  }
  drawShareCard(context, content, theme, formatId);
  const png = await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, "image/png"));
  if (png === null || png.size === 0) {
    console.error("Cartão não salvo: a imagem PNG saiu vazia.");
    return undefined;
  }
  return new Uint8Array(await png.arrayBuffer());
}

/**
 * Draws the card, asks where to save it and writes the PNG there. True when a file was written; false when
 * there was nothing to write or the user cancelled. Rejects when the save dialog or the write fails.
 */
export async function saveShareCardPng(
  content: ShareCardContent,
  theme: ShareTheme,
  formatId: ShareFormatId,
  name: string,
): Promise<boolean> {
  const png = await encodeShareCardPng(content, theme, formatId);
  if (png === undefined) return false;
  const path = await dialogService.save({
    title: currentDictionary().share.saveImage,
    defaultPath: `${sanitizeCardFileName(name)}.png`,
    filters: [PNG_FILTER],
  });
  if (path === null) return false;
  await fileService.writeBytes(path, png);
  return true;
}
