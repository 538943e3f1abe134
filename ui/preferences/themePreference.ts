import { readPreference, writePreference } from "./preferences";

export type ThemePreference = "light" | "dark";

/** The stored theme: exactly "dark" is dark, anything else (or nothing) light. */
export function readThemePreference(): Promise<ThemePreference> {
  return readPreference("themePreference");
}

export function writeThemePreference(theme: ThemePreference): Promise<void> {
  return writePreference("themePreference", theme);
}

/** Marks the root element, which switches the style sheet's tokens. */
export function applyTheme(theme: ThemePreference): void {
  document.documentElement.dataset.theme = theme;
}
