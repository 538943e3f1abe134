import { useCallback, useEffect, useRef, useState } from "react";
import { applyTheme, readThemePreference, writeThemePreference, type ThemePreference } from "./themePreference";

export interface ThemeSetting {
  preference: ThemePreference;
  isDark: boolean;
  toggleTheme(): void;
}

/**
 * The theme controller of the shell's root view: reads the stored theme once and marks the
 * root with it; until then, or when it cannot be read, the root stays unmarked and the page
 * follows the desktop.
 */
export function themeSetting(): ThemeSetting {
  const [preference, setPreference] = useState<ThemePreference>("light");
  // A toggle made before the stored value arrives wins over it.
  const toggled = useRef(false);

  useEffect(() => {
    let mounted = true;
    readThemePreference().then(
      (stored) => {
        if (!mounted || toggled.current) return;
        setPreference(stored);
        applyTheme(stored);
      },
      (error: unknown) => console.warn("Não foi possível carregar a preferência de tema:", error),
    );
    return () => {
      mounted = false;
    };
  }, []);

  const toggleTheme = useCallback(() => {
    const next: ThemePreference = preference === "dark" ? "light" : "dark";
    toggled.current = true;
    setPreference(next);
    applyTheme(next);
    writeThemePreference(next).catch((error: unknown) => console.warn("Não foi possível salvar o tema:", error));
  }, [preference]);

  return { preference, isDark: preference === "dark", toggleTheme };
}
