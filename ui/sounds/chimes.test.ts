import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

interface ScheduledTone {
  type: string;
  frequency: number;
  start: number;
  stop: number;
  gain: [string, number, number][];
}

class FakeAudioContext {
  static created = 0;
  currentTime = 5;
  state = "running";
  destination = {};
  tones: ScheduledTone[] = [];

  constructor() {
    FakeAudioContext.created += 1;
    contexts.push(this);
  }

  resume() {
    return Promise.resolve();
  }

  createGain() {
    const gain: [string, number, number][] = [];
    const record = (name: string) => (value: number, time: number) => void gain.push([name, value, time]);
    return {
      gain: {
        setValueAtTime: record("set"),
        linearRampToValueAtTime: record("linear"),
        exponentialRampToValueAtTime: record("exponential"),
      },
      connect: () => undefined,
      recorded: gain,
    };
  }

  createOscillator() {
    const tone: ScheduledTone = { type: "", frequency: 0, start: -1, stop: -1, gain: [] };
    this.tones.push(tone);
    return {
      set type(value: string) {
        tone.type = value;
      },
      frequency: {
        set value(value: number) {
          tone.frequency = value;
        },
      },
      connect: (gain: { recorded: ScheduledTone["gain"] }) => void (tone.gain = gain.recorded),
      start: (time: number) => void (tone.start = time),
      stop: (time: number) => void (tone.stop = time),
    };
  }
}

let contexts: FakeAudioContext[] = [];

// The chimes wait for the next frame to be drawn; the first one waits for one more.
const afterNextFrame = () => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
const afterFirstChimeFrames = async () => {
  await afterNextFrame();
  await afterNextFrame();
};

async function chimes() {
  vi.resetModules();
  const [{ playSaveChime }, { playExportChime }] = await Promise.all([import("./playSaveChime"), import("./playExportChime")]);
  return { playSaveChime, playExportChime };
}

beforeEach(() => {
  contexts = [];
  FakeAudioContext.created = 0;
  vi.stubGlobal("AudioContext", FakeAudioContext);
});

afterEach(() => {
  vi.unstubAllGlobals();
});

describe("chimes", () => {
  it.each([
    [
      "save",
      "playSaveChime",
      [
        [660, 5, 5.12],
        [880, 5.06, 5.2],
      ],
    ],
    [
      "export",
      "playExportChime",
      [
        [523.25, 5, 5.1],
        [659.25, 5.08, 5.18],
        [783.99, 5.16, 5.32],
      ],
    ],
  ] as const)("the %s chime schedules its sine tones from the context's current time", async (_, name, expected) => {
    const play = (await chimes())[name];
    play();
    await afterFirstChimeFrames();
    const tones = contexts[0].tones;
    expect(tones.map((tone) => [tone.frequency, tone.start, tone.stop])).toEqual(
      expected.map(([frequency, start, stop]) => [frequency, expect.closeTo(start, 9), expect.closeTo(stop, 9)]),
    );
    for (const tone of tones) {
      expect(tone.type).toBe("sine");
      expect(tone.gain).toEqual([
        ["set", 0, tone.start],
        ["linear", 0.05, expect.closeTo(tone.start + 0.01, 9)],
        ["exponential", 0.0001, tone.stop],
      ]);
    }
  });

  it("creates no context before the first chime and one for the whole run", async () => {
    const { playSaveChime, playExportChime } = await chimes();
    expect(FakeAudioContext.created).toBe(0);
    playSaveChime();
    playExportChime();
    playSaveChime();
    // Nothing starts the audio output before the frame that shows what the chime decorates.
    expect(FakeAudioContext.created).toBe(0);
    await afterFirstChimeFrames();
    expect(FakeAudioContext.created).toBe(1);
    expect(contexts[0].tones).toHaveLength(7);
  });

  it("loads the media framework one frame before the first audio output, and only then", async () => {
    const canPlayType = vi.spyOn(HTMLMediaElement.prototype, "canPlayType");
    const { playSaveChime } = await chimes();
    playSaveChime();
    await afterNextFrame();
    expect(canPlayType).toHaveBeenCalledTimes(1);
    expect(FakeAudioContext.created).toBe(0);
    await afterNextFrame();
    expect(FakeAudioContext.created).toBe(1);
    playSaveChime();
    await afterNextFrame();
    expect(canPlayType).toHaveBeenCalledTimes(1);
    expect(contexts[0].tones).toHaveLength(4);
    canPlayType.mockRestore();
  });

  it("drops a context that cannot be created without throwing", async () => {
    vi.stubGlobal(
      "AudioContext",
      class {
        constructor() {
          throw new Error("no audio device");
        }
      },
    );
    const { playSaveChime } = await chimes();
    const thrown = vi.fn();
    window.addEventListener("error", thrown);
    playSaveChime();
    await afterFirstChimeFrames();
    window.removeEventListener("error", thrown);
    expect(thrown).not.toHaveBeenCalled();
  });
});
