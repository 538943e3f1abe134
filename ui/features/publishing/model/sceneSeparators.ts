import type { SceneSeparatorKey } from "../../universe/PublishSettings";

export { SCENE_SEPARATOR_KEYS } from "../../universe/PublishSettings";

/** The glyph a scene break (a horizontal rule in a chapter) prints as. */
export const SCENE_SEPARATORS: Readonly<Record<SceneSeparatorKey, string>> = {
  asterisks: "* * *",
  fleuron: "\u2767",
  dash: "\u2014",
};
