import type { SceneSeparatorKey } from "./PublishSettings";

/** The glyph a scene break (a horizontal rule in a chapter) prints as. */
export const SCENE_SEPARATORS: Readonly<Record<SceneSeparatorKey, string>> = {
  asterisks: "* * *",
  fleuron: "\u2767",
  dash: "\u2014",
};

export const SCENE_SEPARATOR_KEYS = Object.keys(SCENE_SEPARATORS) as SceneSeparatorKey[];
