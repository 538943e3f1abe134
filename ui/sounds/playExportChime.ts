import { playTones } from "./playTones";

/** The three-note arpeggio that follows an export which wrote a file. */
export function playExportChime(): void {
  playTones([
    { frequency: 523.25, offset: 0, duration: 0.1 },
    { frequency: 659.25, offset: 0.08, duration: 0.1 },
    { frequency: 783.99, offset: 0.16, duration: 0.16 },
  ]);
}
