import { playTones } from "./playTones";

/** The two rising tones that follow a save which wrote the file. */
export function playSaveChime(): void {
  playTones([
    { frequency: 660, offset: 0, duration: 0.12 },
    { frequency: 880, offset: 0.06, duration: 0.14 },
  ]);
}
