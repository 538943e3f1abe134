/** The body fonts a book can be set in, in the order the page offers them. */
export const BODY_FONTS = ["Lora", "Georgia", "Public Sans"] as const;

export type BodyFont = (typeof BODY_FONTS)[number];

/** The CSS font list of each body font. */
export const FONT_STACKS: Readonly<Record<BodyFont, string>> = {
  Lora: '"Lora", Georgia, "Times New Roman", serif',
  Georgia: 'Georgia, "Times New Roman", serif',
  "Public Sans": '"Public Sans", "Helvetica Neue", Arial, sans-serif',
};

function isBodyFont(name: string | undefined): name is BodyFont {
  return (BODY_FONTS as readonly (string | undefined)[]).includes(name);
}

/** The name itself when it is a body font, else Lora (also for no name). */
export function normalizeBodyFont(name?: string): BodyFont {
  return isBodyFont(name) ? name : "Lora";
}

/** The CSS font list of a font name; an unknown name comes first, before Georgia and the serif family. */
export function fontStack(name: string): string {
  return isBodyFont(name) ? FONT_STACKS[name] : `"${name}", Georgia, serif`;
}
