const SERIF_FAMILIES = `"Lora", Georgia, serif`;
const SANS_FAMILIES = `"Public Sans", "Segoe UI", system-ui, sans-serif`;

// Sizes that are fractions of the card's width, written without the noise of binary fractions.
const pixels = (size: number) => `${Number(size.toFixed(4))}px`;

export const serifFont = (weight: number, size: number) => `${weight} ${pixels(size)} ${SERIF_FAMILIES}`;
export const sansFont = (weight: number, size: number) => `${weight} ${pixels(size)} ${SANS_FAMILIES}`;

// The faces a card draws with, at sizes that make the font loader fetch them.
const CARD_FACES = [serifFont(700, 96), serifFont(600, 96), serifFont(400, 48), sansFont(700, 28), sansFont(600, 28)];

/** Waits until the card's faces are ready; a face that cannot be loaded ends the wait like one that can. */
export async function loadCardFonts(): Promise<void> {
  const fonts = typeof document === "undefined" ? undefined : document.fonts;
  if (fonts === undefined) return;
  await Promise.all(CARD_FACES.map((face) => fonts.load(face).catch(() => undefined)));
}
