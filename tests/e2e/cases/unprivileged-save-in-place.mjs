import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { once } from "node:events";
import {
  appendFileSync,
  chmodSync,
  chownSync,
  copyFileSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  rmSync,
  statSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterCase, skip, test, useCaseSetup } from "../harness.mjs";
import { relaunch } from "../host-call.mjs";
import { answerNativeBox, cancelFileDialog } from "../native-dialogs.mjs";
import { click, createSavedWorldWithChapter, renameOpenChapter, shown, waitForTexts } from "../page.mjs";
import { storedCopies } from "../recovery-store.mjs";

// A writer who is no administrator, with a document they may write in a folder they may not (a shared folder, a
// mount): the save is written in place, the document keeping its inode, owner and mode. When the disk is full,
// the document stays as it was and the whole new text is kept beside the data directory, readable by its writer
// alone. Run as the user nobody; root ignores file modes.

const asRoot = process.getuid?.() === 0;
const idOf = (flag) => Number(execFileSync("id", [flag, "nobody"], { encoding: "utf8" }).trim());
const nobody = asRoot ? { uid: idOf("-u"), gid: idOf("-g") } : undefined;

// Nobody's own session bus and a copy of the display's cookie nobody may read: the window needs both.
useCaseSetup(async () => {
  if (!nobody) return {};
  const own = mkdtempSync(join(tmpdir(), "fabulanos-nobody-"));
  chownSync(own, nobody.uid, nobody.gid);
  chmodSync(own, 0o700);
  const environment = {};
  if (process.env.XAUTHORITY) {
    environment.XAUTHORITY = join(own, "Xauthority");
    copyFileSync(process.env.XAUTHORITY, environment.XAUTHORITY);
    chownSync(environment.XAUTHORITY, nobody.uid, nobody.gid);
  }
  const bus = spawn("dbus-daemon", ["--session", "--nofork", "--print-address=1"], {
    ...nobody,
    stdio: ["ignore", "pipe", "ignore"],
  });
  const [printed] = await once(bus.stdout, "data");
  environment.DBUS_SESSION_BUS_ADDRESS = String(printed).trim();
  afterCase(() => {
    bus.kill();
    rmSync(own, { recursive: true, force: true });
  });
  return { environment, user: nobody };
});

const shared = (home) => join(home, "pasta");
const document = (home) => join(shared(home), "atlas.fabulano");
// The store's copies of the document at `path`.
const copiesOf = async (browser, path) => (await storedCopies(browser)).filter(({ start }) => start.document === path);
const chapterTitles = (path) => JSON.parse(readFileSync(path, "utf8")).universe.chapters.map((chapter) => chapter.title);
let mounted = false;

// A folder of root's, mode 0755, on a small file system of its own where one can be mounted.
function makeSharedFolder(home) {
  mkdirSync(shared(home));
  try {
    execFileSync("mount", ["-t", "tmpfs", "-o", "size=1m,mode=0755", "tmpfs", shared(home)], { stdio: "ignore" });
    mounted = true;
    afterCase(() => execFileSync("umount", [shared(home)]));
  } catch {
    chmodSync(shared(home), 0o755);
  }
}

async function waitUntilSaved(browser) {
  await browser.waitUntil(async () => !(await shown(browser, ".dirty-dot")), {
    timeout: 10_000,
    timeoutMsg: "the world still shows unsaved changes",
  });
}

test("a world saved, then moved by root into a folder its writer may not write, opened from there", async ({
  browser,
  settings,
  home,
}) => {
  if (!nobody) skip("acting as another user needs root");
  await createSavedWorldWithChapter(browser, "Atlas", join(home, "atlas.fabulano"));
  makeSharedFolder(home);
  // Another file system: copied, not renamed.
  copyFileSync(join(home, "atlas.fabulano"), document(home));
  rmSync(join(home, "atlas.fabulano"));
  chownSync(document(home), nobody.uid, nobody.gid);
  chmodSync(document(home), 0o600);
  await relaunch(browser, settings, document(home));
  await waitForTexts(browser, ".universe-name", ["Atlas"], "the top bar names", 10_000);
  await click(browser, ".chapter-row");
});

test("Save writes the document in place: the new text, the same inode, owner and mode, no copy left", async ({
  browser,
  home,
}) => {
  if (!nobody) skip("acting as another user needs root");
  const before = statSync(document(home));
  await renameOpenChapter(browser, "Escrito no lugar");
  await browser.keys(["Control", "s"]);
  await waitUntilSaved(browser);
  const after = statSync(document(home));
  assert.deepEqual(chapterTitles(document(home)), ["Escrito no lugar"]);
  assert.deepEqual([after.ino, after.uid, after.mode & 0o777], [before.ino, nobody.uid, 0o600]);
  assert.deepEqual(await copiesOf(browser, document(home)), []);
});

test("on a full disk, the document stays as it was and the new text is kept, mode 0600, in a folder of mode 0700", async ({
  browser,
  home,
}) => {
  if (!nobody) skip("acting as another user needs root");
  if (!mounted) skip("no small file system can be mounted here");
  const saved = readFileSync(document(home), "utf8");
  // Filled to the last page: the document cannot grow by one.
  try {
    for (;;) appendFileSync(join(shared(home), "enche"), Buffer.alloc(4096));
  } catch (error) {
    assert.equal(error.code, "ENOSPC");
  }
  // A title longer than the room left in the document's last page, set as typing it would.
  const long = `Mais longo ${"e".repeat(6000)}`;
  await browser.execute((title) => {
    const field = document.querySelector(".chapter-title-input");
    Object.getOwnPropertyDescriptor(Object.getPrototypeOf(field), "value").set.call(field, title);
    field.dispatchEvent(new Event("input", { bubbles: true }));
  }, long);
  await browser.keys(["Control", "s"]);
  await answerNativeBox("^(Error|Erro)$", "no error box said the save failed");
  await cancelFileDialog();
  assert.equal(readFileSync(document(home), "utf8"), saved);
  const [{ path: copy, universe }] = await copiesOf(browser, document(home));
  assert.deepEqual(universe.chapters.map((chapter) => chapter.title), [long]);
  assert.deepEqual([statSync(copy).uid, statSync(copy).mode & 0o777], [nobody.uid, 0o600]);
  assert.equal(statSync(join(copy, "..")).mode & 0o777, 0o700);
  assert.equal(await shown(browser, ".dirty-dot"), true);
});
