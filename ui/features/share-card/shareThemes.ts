/** The colours of a card. */
export interface ShareTheme {
  id: string;
  /** The two ends of the background gradient, top left to bottom right. */
  background: string;
  backgroundAccent: string;
  /** The body. */
  ink: string;
  /** The attribution and the footer. */
  inkSoft: string;
  /** The quote mark, the eyebrow, the divider and the glow. */
  ornament: string;
  /** A card with a category colour uses it in place of `ornament`. */
  followsCategory: boolean;
}

/** In the order of the theme pills; the first is the default. */
export const SHARE_THEMES = [
  {
    id: "pergaminho",
    background: "#efe9de",
    backgroundAccent: "#e2d6b8",
    ink: "#2b2620",
    inkSoft: "rgba(40, 30, 20, 0.62)",
    ornament: "#8a5a3a",
    followsCategory: false,
  },
  {
    id: "noite",
    background: "#221b15",
    backgroundAccent: "#3d3222",
    ink: "#f4ecdb",
    inkSoft: "rgba(244, 236, 219, 0.62)",
    ornament: "#c98a54",
    followsCategory: false,
  },
  {
    id: "tinta",
    background: "#151a2b",
    backgroundAccent: "#242c47",
    ink: "#eef1f8",
    inkSoft: "rgba(238, 241, 248, 0.6)",
    ornament: "#8fa8d8",
    followsCategory: false,
  },
  {
    id: "categoria",
    background: "#f7f3ea",
    backgroundAccent: "#efe9de",
    ink: "#2b2620",
    inkSoft: "rgba(40, 30, 20, 0.62)",
    ornament: "#8a5a3a",
    followsCategory: true,
  },
] as const satisfies readonly ShareTheme[];

export type ShareThemeId = (typeof SHARE_THEMES)[number]["id"];
