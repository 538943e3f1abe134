/** A font face of the page's style sheets, as a worker can load it: `source` is the rule's `src` text. */
export interface WorkerFontFace {
  family: string;
  source: string;
  descriptors: FontFaceDescriptors;
}

const unquoted = (family: string) => family.trim().replace(/^["']|["']$/g, "");

// A worker resolves addresses against its own script: each `url(…)` is made absolute against its sheet.
const absoluteSources = (source: string, base: string) =>
  source.replace(/url\(\s*(["']?)([^"')]+)\1\s*\)/g, (_, _quote, address: string) => `url("${new URL(address, base).href}")`);

/**
 * The page's own font faces of the given families. A worker has none of the page's fonts: it loads these to
 * draw text as the page does.
 */
export function pageFontFaces(families: readonly string[]): WorkerFontFace[] {
  if (typeof document === "undefined") return [];
  const faces: WorkerFontFace[] = [];
  for (const sheet of Array.from(document.styleSheets)) {
    let rules: CSSRuleList;
    try {
      rules = sheet.cssRules;
    } catch {
      continue; // A sheet of another origin keeps its rules to itself.
    }
    for (const rule of Array.from(rules)) {
      if (!(rule instanceof CSSFontFaceRule)) continue;
      const family = unquoted(rule.style.getPropertyValue("font-family"));
      if (!families.includes(family)) continue;
      const descriptor = (name: string) => rule.style.getPropertyValue(name) || undefined;
      faces.push({
        family,
        source: absoluteSources(rule.style.getPropertyValue("src"), sheet.href ?? document.baseURI),
        descriptors: {
          weight: descriptor("font-weight"),
          style: descriptor("font-style"),
          unicodeRange: descriptor("unicode-range"),
        },
      });
    }
  }
  return faces;
}

/**
 * Loads faces into the fonts of the worker this runs in; a face that cannot load is left out, so the text falls
 * back as it would on the page.
 */
export async function loadFontFacesHere(faces: readonly WorkerFontFace[]): Promise<void> {
  const fonts = (self as unknown as { fonts?: FontFaceSet }).fonts;
  if (fonts === undefined || typeof FontFace === "undefined") return;
  await Promise.all(
    faces.map(async ({ family, source, descriptors }) => {
      try {
        const face = new FontFace(family, source, descriptors);
        fonts.add(await face.load());
      } catch {
        // Falls back to the next font of the stack.
      }
    }),
  );
}
