import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { promisify } from "node:util";
import { test } from "../harness.mjs";
import { dataPath, hostCall, relaunch } from "../host-call.mjs";

const run = promisify(execFile);
const DIALOG_TITLE = "Escolher o arquivo de notas";

// The data directory is <home>/.local/share/<identifier>.
async function homeFile(browser, name) {
  const data = await dataPath(browser, "");
  return join(dirname(dirname(dirname(data))), name);
}

async function visibleDialog() {
  try {
    const { stdout } = await run("xdotool", ["search", "--onlyvisible", "--name", `^${DIALOG_TITLE}$`]);
    return stdout.trim().split("\n")[0] || undefined;
  } catch {
    return undefined; // xdotool fails when nothing matches
  }
}

// Opens the real GTK open dialog from the page and picks `path` the way a user types it:
// Ctrl+L, the path, Enter. Resolves to the dialog's answer as the page receives it.
async function pickInOpenDialog(browser, path) {
  await browser.execute((title) => {
    window.pickedInDialog = fetch("ipc://localhost/dialogService.open", {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ title }),
    }).then((response) => response.json());
  }, DIALOG_TITLE);
  await run("xdotool", ["search", "--sync", "--onlyvisible", "--name", `^${DIALOG_TITLE}$`]);
  await run("xdotool", ["windowactivate", "--sync", await visibleDialog()]);
  await run("xdotool", ["key", "--clearmodifiers", "ctrl+l"]);
  await run("xdotool", ["type", "--delay", "20", path]);
  // The location entry completes the typed name in the background and takes an Enter that comes
  // too early for itself, so Enter is pressed until the dialog has gone.
  for (let attempt = 0; attempt < 10; attempt += 1) {
    await new Promise((wait) => setTimeout(wait, 300));
    const dialog = await visibleDialog();
    if (!dialog) break;
    // The Enter before may close it between the look and the key: the next look tells.
    await run("xdotool", ["windowactivate", "--sync", dialog, "key", "Return"]).catch(() => undefined);
  }
  return browser.execute(() => window.pickedInDialog);
}

test("reading a file in the home directory is refused", async ({ browser }) => {
  const notes = await homeFile(browser, "notas.txt");
  writeFileSync(notes, "notas do mundo");
  writeFileSync(await homeFile(browser, "vizinho.txt"), "outro");
  assert.deepEqual(await hostCall(browser, "fileService.readText", { path: notes }), {
    ok: false,
    value: `forbidden path: ${notes}`,
  });
});

test("after the file is picked in the open dialog the read succeeds, its sibling stays refused", async ({
  browser,
}) => {
  const notes = await homeFile(browser, "notas.txt");
  assert.equal(await pickInOpenDialog(browser, notes), notes);
  assert.deepEqual(await hostCall(browser, "fileService.readText", { path: notes }), {
    ok: true,
    value: "notas do mundo",
  });
  const sibling = await homeFile(browser, "vizinho.txt");
  assert.deepEqual(await hostCall(browser, "fileService.readText", { path: sibling }), {
    ok: false,
    value: `forbidden path: ${sibling}`,
  });
});

test("the grant holds after a restart, and its file is closed to the page (restarts the application)", async ({
  browser,
  settings,
}) => {
  await relaunch(browser, settings);
  const notes = await homeFile(browser, "notas.txt");
  assert.deepEqual(await hostCall(browser, "fileService.readText", { path: notes }), {
    ok: true,
    value: "notas do mundo",
  });
  const grants = await dataPath(browser, ".persisted-scope");
  assert.deepEqual(await hostCall(browser, "fileService.readText", { path: grants }), {
    ok: false,
    value: `forbidden path: ${grants}`,
  });
});
