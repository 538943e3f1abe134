import { loadCardFonts } from "./cardFonts";
import { drawShareCard } from "./drawShareCard";
import type { ShareCardContent } from "./ShareCardContent";
import { shareFormat, type ShareFormatId } from "./shareFormats";
import type { ShareTheme } from "./shareThemes";

/**
 * Draws the card scaled to the canvas's width, once the card's faces are ready. Text is measured in card
 * units, so the preview wraps exactly like the saved card.
 */
export async function drawShareCardPreview(
  canvas: HTMLCanvasElement,
  content: ShareCardContent,
  theme: ShareTheme,
  formatId: ShareFormatId,
): Promise<void> {
  await loadCardFonts();
  const context = canvas.getContext("2d");
  if (context === null) return;
  const { width, height } = shareFormat(formatId);
  const scale = canvas.width / width;
  context.setTransform(1, 0, 0, 1, 0, 0);
  context.clearRect(0, 0, canvas.width, canvas.height);
  canvas.height = Math.round(height * scale);
  context.scale(scale, scale);
  drawShareCard(context, content, theme, formatId);
}
