// Native GTK dialogs of the application, seen and answered the way a user does: through the X
// server and the keyboard.

import { execFile } from "node:child_process";
import { promisify } from "node:util";

const run = promisify(execFile);
const wait = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

async function visibleWindows(titlePattern) {
  const found = await run("xdotool", ["search", "--onlyvisible", "--name", titlePattern]).catch(() => ({ stdout: "" }));
  return found.stdout.trim().split("\n").filter(Boolean);
}

// The file dialog is the visible titled window that is not the main one; its title is the
// desktop's, in the desktop's language.
async function fileDialog() {
  for (const id of await visibleWindows(".")) {
    // A window listed a moment ago may have gone since.
    const { stdout } = await run("xdotool", ["getwindowname", id]).catch(() => ({ stdout: "" }));
    if (!["", "Fabulanos"].includes(stdout.trim())) return id;
  }
  return undefined;
}

// The file dialog, once it shows; throws when none shows within ten seconds.
async function shownFileDialog() {
  const deadline = Date.now() + 10_000;
  let dialog = await fileDialog();
  while (!dialog) {
    if (Date.now() > deadline) throw new Error("no file dialog showed");
    await wait(100);
    dialog = await fileDialog();
  }
  return dialog;
}

// Waits for a visible window whose title matches `titlePattern` (an xdotool regular expression)
// and answers it with Return. Throws `failure` when none shows within ten seconds.
export async function answerNativeBox(titlePattern, failure) {
  const deadline = Date.now() + 10_000;
  while (Date.now() < deadline) {
    const [id] = await visibleWindows(titlePattern);
    if (id) {
      await run("xdotool", ["windowactivate", "--sync", id, "key", "Return"]);
      return;
    }
    await wait(100);
  }
  throw new Error(failure);
}

// Waits for the native open or save dialog and cancels it with Escape, as a user who changed their
// mind does; throws when no dialog shows within ten seconds or it stays.
export async function cancelFileDialog() {
  const dialog = await shownFileDialog();
  await run("xdotool", ["windowactivate", "--sync", dialog, "key", "Escape"]);
  const pressed = Date.now();
  while ((await fileDialog()) === dialog) {
    if (Date.now() - pressed > 5_000) throw new Error("the file dialog stayed after Escape");
    await wait(100);
  }
}

// Waits for the native open or save dialog and picks `path` the way a user types it: Ctrl+L (which
// shows the open dialog's location field and focuses the save dialog's name field), the whole path
// over whatever the field held, Enter. Resolves to the dialog's window title; throws when no dialog
// shows within ten seconds.
export async function pickInFileDialog(path) {
  const dialog = await shownFileDialog();
  const { stdout: title } = await run("xdotool", ["getwindowname", dialog]);
  await run("xdotool", ["windowactivate", "--sync", dialog]);
  await run("xdotool", ["key", "--clearmodifiers", "ctrl+l", "ctrl+a"]);
  await run("xdotool", ["type", "--delay", "20", path]);
  // The field completes a typed name in the background and takes an Enter that comes too early
  // for itself, so Enter is pressed again while the dialog stays.
  for (let attempt = 0; attempt < 5; attempt += 1) {
    await run("xdotool", ["windowactivate", "--sync", dialog, "key", "Return"]).catch(() => undefined);
    const pressed = Date.now();
    while (Date.now() - pressed < 1_500) {
      if ((await fileDialog()) !== dialog) return title.trim();
      await wait(100);
    }
  }
  throw new Error(`the file dialog did not take ${path}`);
}
