// Native GTK dialogs of the application, seen and answered the way a user does: through the X
// server and the keyboard.

import { execFile } from "node:child_process";
import { promisify } from "node:util";

const run = promisify(execFile);

// Waits for a visible window whose title matches `titlePattern` (an xdotool regular expression)
// and answers it with Return. Throws `failure` when none shows within ten seconds.
export async function answerNativeBox(titlePattern, failure) {
  const deadline = Date.now() + 10_000;
  while (Date.now() < deadline) {
    const found = await run("xdotool", ["search", "--onlyvisible", "--name", titlePattern]).catch(() => ({
      stdout: "",
    }));
    const id = found.stdout.trim().split("\n")[0];
    if (id) {
      await run("xdotool", ["windowactivate", "--sync", id, "key", "Return"]);
      return;
    }
    await new Promise((wait) => setTimeout(wait, 100));
  }
  throw new Error(failure);
}
