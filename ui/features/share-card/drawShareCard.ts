import { cutText } from "../../frame/cutText";
import { SITE_HOST } from "../../i18n/siteHost";
import { sansFont, serifFont } from "./cardFonts";
import { fitText } from "./fitText";
import type { ShareCardContent } from "./ShareCardContent";
import { shareFormat, type ShareFormatId } from "./shareFormats";
import type { ShareTheme } from "./shareThemes";

/** The part of a 2D context a card is painted with. */
export type CardContext = Pick<
  CanvasRenderingContext2D,
  | "font"
  | "fillStyle"
  | "strokeStyle"
  | "lineWidth"
  | "globalAlpha"
  | "textAlign"
  | "textBaseline"
  | "measureText"
  | "fillText"
  | "fillRect"
  | "createLinearGradient"
  | "createRadialGradient"
  | "beginPath"
  | "moveTo"
  | "lineTo"
  | "stroke"
  | "save"
  | "restore"
>;

const FOOTER = `Fabulanos  ·  ${SITE_HOST}`;
const CLIPPED_LINE_END = /[\s.,;:]+$/;
// More characters than the largest card shows at its smallest body size (some 60 lines of 200 narrow
// letters): a body past them, such as a name of megabytes, is clipped anyway, and only they are laid out.
const MOST_BODY_SHOWN = 20_000;

/** The theme's ornament colour, or the card's category colour when the theme follows it. */
export function cardOrnament(content: ShareCardContent, theme: ShareTheme): string {
  return theme.followsCategory && content.categoryColor ? content.categoryColor : theme.ornament;
}

/**
 * Paints a whole card of the format's size in card pixels: background, glow, eyebrow, quote mark, body,
 * divider, attribution and footer, all centred. The body takes the largest size that leaves room for the rest.
 */
export function drawShareCard(context: CardContext, content: ShareCardContent, theme: ShareTheme, formatId: ShareFormatId): void {
  const { width: W, height: H } = shareFormat(formatId);
  const ornament = cardOrnament(content, theme);
  const centre = W / 2;

  const background = context.createLinearGradient(0, 0, W, H);
  background.addColorStop(0, theme.background);
  background.addColorStop(1, theme.backgroundAccent);
  context.fillStyle = background;
  context.fillRect(0, 0, W, H);

  const glow = context.createRadialGradient(0.85 * W, 0.12 * H, 0, 0.85 * W, 0.12 * H, 0.9 * W);
  glow.addColorStop(0, ornament);
  glow.addColorStop(1, "rgba(0,0,0,0)");
  context.save();
  context.globalAlpha = 0.16;
  context.fillStyle = glow;
  context.fillRect(0, 0, W, H);
  context.restore();

  context.textAlign = "center";
  context.textBaseline = "alphabetic";

  const margin = 0.11 * W;
  const contentWidth = W - 2 * margin;
  const footerBaseline = H - 0.72 * margin;
  const contentTop = 0.9 * margin;
  const contentHeight = footerBaseline - 0.06 * W - contentTop;

  const attribution = content.attribution
    ? fitText(context, content.attribution, (size) => serifFont(400, size), 0.9 * contentWidth, 0.12 * H, {
        min: 24,
        max: 0.036 * W,
      })
    : undefined;
  const attributionHeight = attribution ? attribution.lines.length * attribution.lineHeight : 0;
  const eyebrowSpace = content.eyebrow ? 0.05 * W : 0;
  const dividerSpace = 0.055 * W;

  const bodyWeight = content.kind === "entity" ? 700 : 600;
  const room = contentHeight - eyebrowSpace - attributionHeight - dividerSpace;
  const body = fitText(
    context,
    cutText(content.body, MOST_BODY_SHOWN),
    (size) => serifFont(bodyWeight, size),
    contentWidth,
    room,
    {
      min: formatId === "story" ? 24 : 20,
      max: content.kind === "entity" ? 108 : 82,
    },
  );
  const lineHeight = body.lineHeight;
  const linesThatFit = Math.max(1, Math.floor(room / lineHeight));
  const lines = body.lines.slice(0, linesThatFit);
  if (body.lines.length > linesThatFit) {
    lines[lines.length - 1] = `${lines[lines.length - 1].replace(CLIPPED_LINE_END, "")}…`;
  }

  const bodyHeight = lines.length * lineHeight;
  const top = contentTop + (contentHeight - (eyebrowSpace + bodyHeight + dividerSpace + attributionHeight)) / 2 + eyebrowSpace;

  if (content.kind === "quote") {
    context.save();
    context.font = serifFont(700, 0.2 * W);
    context.fillStyle = ornament;
    context.globalAlpha = 0.22;
    context.fillText("“", centre, top - 0.35 * lineHeight);
    context.restore();
  }

  if (content.eyebrow) {
    context.font = sansFont(700, 0.026 * W);
    context.fillStyle = ornament;
    context.fillText(spacedCapitals(content.eyebrow), centre, top - 0.72 * lineHeight);
  }

  context.font = serifFont(bodyWeight, body.size);
  context.fillStyle = theme.ink;
  lines.forEach((line, index) => context.fillText(line, centre, top + (index + 1) * lineHeight));

  const dividerY = top + bodyHeight + 0.5 * lineHeight;
  context.strokeStyle = ornament;
  context.lineWidth = Math.max(2, 0.004 * W);
  context.beginPath();
  context.moveTo(centre - 0.05 * W, dividerY);
  context.lineTo(centre + 0.05 * W, dividerY);
  context.stroke();

  if (attribution) {
    const firstBaseline = dividerY + 0.055 * W;
    context.font = serifFont(400, attribution.size);
    context.fillStyle = theme.inkSoft;
    attribution.lines.forEach((line, index) =>
      context.fillText(line, centre, firstBaseline + (index + 1) * attribution.lineHeight),
    );
  }

  context.font = sansFont(600, 0.032 * W);
  context.fillStyle = theme.inkSoft;
  context.fillText(FOOTER, centre, footerBaseline);
}

/** Upper case with a space between every two characters (code points, so no pair is split). */
function spacedCapitals(text: string): string {
  return Array.from(text.toUpperCase()).join(" ");
}
