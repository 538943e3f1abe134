// A launcher started in the application's place: it notes the time, in nanoseconds since the epoch, just
// before it becomes the application (the kernel's start times are whole seconds off).

import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";

/** Writes the launcher of `application` into `folder`: its `path`, and the last start's time in ms since the epoch. */
export function launcher(folder, application) {
  const path = join(folder, "launch-fabulanos.sh");
  const stamp = join(folder, "spawned-at");
  writeFileSync(path, `#!/bin/sh\ndate +%s%N > '${stamp}'\nexec '${application}' "$@"\n`, { mode: 0o755 });
  return { path, spawnedAtEpochMs: () => Number(readFileSync(stamp, "utf8").trim()) / 1e6 };
}
