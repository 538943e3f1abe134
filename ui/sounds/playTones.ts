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

const afterNextFrame = (work: () => void) => requestAnimationFrame(() => setTimeout(work, 0));

let mediaFrameworkLoaded = false;

// The web view loads its media framework at the first media query; that is about half of what starting the first
// audio output holds the page, so doing it a frame earlier makes two short holds instead of one long one.
function loadMediaFramework(): void {
  if (mediaFrameworkLoaded) return;
  mediaFrameworkLoaded = true;
  document.createElement("audio").canPlayType("audio/wav");
}

/**
 * Plays the tones on the one audio context of the run, created at the first call, once the next frame has been
 * drawn: starting the audio output the first time holds the page for about a tenth of a second in this web view,
 * and the frame that shows what the chime decorates (a saved document, a written book) goes first.
 * A chime only decorates an operation that already succeeded, so any failure is dropped.
 */
export function playTones(tones: readonly Tone[]): void {
  afterNextFrame(() => {
    if (context !== undefined) return scheduleTones(tones);
    try {
      loadMediaFramework();
    } catch {
      // Not reported: see above.
    }
    afterNextFrame(() => scheduleTones(tones));
  });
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
