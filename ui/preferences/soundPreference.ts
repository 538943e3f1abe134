import { readPreference, writePreference } from "./preferences";

/** Whether the save and export chimes sound; on unless turned off. */
export function readSoundPreference(): Promise<boolean> {
  return readPreference("soundEnabled");
}

export function writeSoundPreference(enabled: boolean): Promise<void> {
  return writePreference("soundEnabled", enabled);
}
