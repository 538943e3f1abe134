import { useCallback, useEffect, useRef, useState } from "react";
import { readSoundPreference, writeSoundPreference } from "./soundPreference";

export interface SoundSetting {
  enabled: boolean;
  toggleSound(): void;
}

/** The sound controller of the shell's root view: reads the stored choice once. */
export function soundSetting(): SoundSetting {
  const [enabled, setEnabled] = useState(true);
  // A toggle made before the stored value arrives wins over it.
  const toggled = useRef(false);

  useEffect(() => {
    let mounted = true;
    readSoundPreference().then(
      (stored) => {
        if (mounted && !toggled.current) setEnabled(stored);
      },
      (error: unknown) => console.warn("Não foi possível carregar a preferência de som:", error),
    );
    return () => {
      mounted = false;
    };
  }, []);

  const toggleSound = useCallback(() => {
    const next = !enabled;
    toggled.current = true;
    setEnabled(next);
    writeSoundPreference(next).catch((error: unknown) => console.warn("Não foi possível salvar a preferência de som:", error));
  }, [enabled]);

  return { enabled, toggleSound };
}
