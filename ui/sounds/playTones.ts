/** One sine tone of a chime: frequency in Hz, start offset and duration in seconds. */
export interface Tone {
  frequency: number;
  offset: number;
  duration: number;
}

const PEAK_GAIN = 0.05;
const ATTACK_SECONDS = 0.01;
// An exponential ramp cannot reach 0, so the tone fades to just above silence.
const FADE_FLOOR = 0.0001;

let context: AudioContext | undefined;

function audioContext(): AudioContext {
  context ??= new AudioContext();
  // A context created outside a user gesture may start suspended.
  if (context.state === "suspended") void context.resume().catch(() => undefined);
  return context;
}

/**
 * Plays the tones on the one audio context of the run, created at the first call, once the next frame has been
 * drawn: starting the audio output the first time holds the page for a few hundred milliseconds in this web view,
 * and the frame that shows what the chime decorates (a saved document, a written book) goes first.
 * A chime only decorates an operation that already succeeded, so any failure is dropped.
 */
export function playTones(tones: readonly Tone[]): void {
  requestAnimationFrame(() => setTimeout(() => scheduleTones(tones), 0));
}

function scheduleTones(tones: readonly Tone[]): void {
  try {
    const audio = audioContext();
    const now = audio.currentTime;
    for (const tone of tones) {
      const start = now + tone.offset;
      const end = start + tone.duration;
      const oscillator = audio.createOscillator();
      const gain = audio.createGain();
      oscillator.type = "sine";
      oscillator.frequency.value = tone.frequency;
      gain.gain.setValueAtTime(0, start);
      gain.gain.linearRampToValueAtTime(PEAK_GAIN, start + ATTACK_SECONDS);
      gain.gain.exponentialRampToValueAtTime(FADE_FLOOR, end);
      oscillator.connect(gain);
      gain.connect(audio.destination);
      oscillator.start(start);
      oscillator.stop(end);
    }
  } catch {
    // Not reported: see above.
  }
}
