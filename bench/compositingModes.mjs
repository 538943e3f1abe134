// The compositing modes a bench runs its windows in: COMPOSITING=off starts them with WebKit's compositing turned
// off (WEBKIT_DISABLE_COMPOSITING_MODE=1), COMPOSITING=both runs every build both ways; the default is WebKit's own.
export const COMPOSITING_MODES = { default: ["default"], off: ["off"], both: ["default", "off"] }[process.env.COMPOSITING ?? "default"];

/** Windows started from now on paint in `mode`. */
export function useCompositing(mode) {
  if (mode === "off") process.env.WEBKIT_DISABLE_COMPOSITING_MODE = "1";
  else delete process.env.WEBKIT_DISABLE_COMPOSITING_MODE;
}

/** `label`, naming the mode when the bench runs in another or in more than one. */
export const withMode = (label, mode) => (COMPOSITING_MODES.length > 1 || mode !== "default" ? `${label}, compositing ${mode}` : label);

/**
 * Runs `runOne(build)` round after round, in every mode and for each build in turn, so that the machine's load falls
 * on all alike; `seen(key, run, round)` gets each run as it ends.
 */
export async function runInTurns(rounds, builds, runOne, seen) {
  for (let round = 1; round <= rounds; round++) {
    for (const mode of COMPOSITING_MODES) {
      useCompositing(mode);
      // Which build goes first alternates from round to round: the second of a pair tends to read higher.
      const order = round % 2 === 1 ? builds : [...builds].reverse();
      for (const build of order) seen(withMode(build, mode), await runOne(build), round);
    }
  }
}
