import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { skip, test } from "../harness.mjs";
import { dataPath, relaunch } from "../host-call.mjs";
import { answerNativeBox, cancelFileDialog, pickInFileDialog } from "../native-dialogs.mjs";
import { chooseFromProjectMenu, click, createFirstWorld, labelled, renameOpenChapter, shown, waitForTexts } from "../page.mjs";

// A world's life on disk as a user lives it: saved where the save dialog says, reopened at the next
// start, its unsaved changes brought back after the program was killed, and a save on a full disk.

// The autosave writes every 30 seconds; the copy can take that long to show after an edit.
const AUTOSAVE_WAIT_MS = 40_000;

const chapterTitles = (path) => JSON.parse(readFileSync(path, "utf8")).universe.chapters.map((chapter) => chapter.title);

test("a new world with a titled chapter", async ({ browser }) => {
  await createFirstWorld(browser, "Atlas");
  await click(browser, `.sidebar ${labelled("New chapter", "Novo capítulo")}`);
  await renameOpenChapter(browser, "O começo");
  assert.equal(await shown(browser, ".dirty-dot"), true);
});

test("Save as writes the world to the path typed in the save dialog", async ({ browser, home }) => {
  const path = join(home, "atlas-salvo.fabulano");
  await chooseFromProjectMenu(browser, ["Save as…", "Salvar como…"]);
  await pickInFileDialog(path);
  await browser.waitUntil(async () => !(await shown(browser, ".dirty-dot")), {
    timeout: 10_000,
    timeoutMsg: "the world still shows unsaved changes",
  });
  assert.equal(JSON.parse(readFileSync(path, "utf8")).universe.name, "Atlas");
  assert.deepEqual(chapterTitles(path), ["O começo"]);
});

test("closed and started again, the world reopens (restarts the application)", async ({
  browser,
  settings,
  nativeWindow,
}) => {
  await nativeWindow.requestClose();
  await nativeWindow.waitUntilClosed();
  await relaunch(browser, settings);
  await waitForTexts(browser, ".universe-name", ["Atlas"], "the top bar names", 10_000);
  await waitForTexts(browser, ".chapter-row", ["O começo"], "the sidebar lists");
  assert.equal(await shown(browser, ".dirty-dot"), false);
});

test(
  "killed with unsaved changes, the next start offers them back and Open changes restores them (restarts the application)",
  async ({ browser, settings, application }) => {
    await click(browser, ".chapter-row");
    await renameOpenChapter(browser, "O começo do fim");
    const copy = await dataPath(browser, "autosave.fabulano.json");
    await browser.waitUntil(
      () => existsSync(copy) && chapterTitles(copy).includes("O começo do fim"),
      { timeout: AUTOSAVE_WAIT_MS, interval: 250, timeoutMsg: "no autosave copy holds the change" },
    );
    await application.kill("SIGKILL");

    await relaunch(browser, settings);
    const question = await browser.$(".modal-card.unsaved-dialog");
    await question.waitForDisplayed({ timeout: 10_000 });
    assert.match(
      await question.$(".unsaved-dialog-title").getText(),
      /^(Recover unsaved changes|Recuperar alterações não salvas)$/,
    );
    await click(browser, ".confirm-dialog-actions .form-button-primary");
    await waitForTexts(browser, ".chapter-row", ["O começo do fim"], "the sidebar lists");
    assert.equal(await shown(browser, ".modal-card"), false);
    assert.equal(await shown(browser, ".dirty-dot"), true);
  },
  { timeoutMs: 75_000 },
);

// A small file system of its own for the folder, which a long text fills. Only root may mount one.
function mountSmallDisk(folder) {
  mkdirSync(folder, { recursive: true });
  try {
    execFileSync("mount", ["-t", "tmpfs", "-o", "size=64k", "tmpfs", folder]);
  } catch {
    return undefined;
  }
  return {
    grow: () => execFileSync("mount", ["-o", "remount,size=8m", folder]),
    unmount: () => execFileSync("umount", ["--lazy", folder]),
  };
}

const waitUntilSaved = (browser) =>
  browser.waitUntil(async () => !(await shown(browser, ".dirty-dot")), {
    timeout: 10_000,
    timeoutMsg: "the world still shows unsaved changes",
  });

test(
  "on a full disk Save tells why in the error box before the Save dialog; cancelled, the file and the text stay (mounts a small disk)",
  async ({ browser, home, nativeWindow }) => {
    const folder = join(home, "disco-pequeno");
    const disk = mountSmallDisk(folder);
    if (!disk) skip("no permission to mount a small file system");
    try {
      const path = join(folder, "atlas.fabulano");
      await chooseFromProjectMenu(browser, ["Save as…", "Salvar como…"]);
      await pickInFileDialog(path);
      await waitUntilSaved(browser);
      const saved = readFileSync(path, "utf8");

      await click(browser, ".chapter-row");
      await (await browser.$(".chapter-editor-content .ProseMirror")).waitForDisplayed({ timeout: 10_000 });
      const paragraphs = Array.from({ length: 3_000 }, (_, index) => `Parágrafo ${index} de uma longa viagem pelo mar.`);
      await browser.execute((paragraphs) => {
        const editor = document.querySelector(".chapter-editor-content .ProseMirror").editor;
        const content = paragraphs.map((text) => ({ type: "paragraph", content: [{ type: "text", text }] }));
        editor.commands.setContent({ type: "doc", content });
        const errors = (window.consoleErrors = []);
        const consoleError = console.error.bind(console);
        console.error = (...values) => {
          errors.push(values.map(String).join(" "));
          consoleError(...values);
        };
      }, paragraphs);
      await browser.keys(["Control", "s"]);
      await answerNativeBox("^(Erro|Error)$", "no error box showed before the Save dialog");
      await nativeWindow.waitUntilClosed("(Erro|Error)");
      // The error box writes to the console what it shows: its context and the host's text.
      const [shownError, ...others] = await browser.execute(() => window.consoleErrors);
      assert.deepEqual(others, []);
      assert.equal(
        shownError.replace(/^(Could not save|Não foi possível salvar) /, ""),
        `cannot save ${path}: No space left on device`,
      );
      await cancelFileDialog();
      assert.equal(await shown(browser, ".dirty-dot"), true);
      assert.equal(readFileSync(path, "utf8"), saved, "the document on disk changed");

      disk.grow();
      await browser.keys(["Control", "s"]);
      await waitUntilSaved(browser);
      const [chapter] = JSON.parse(readFileSync(path, "utf8")).universe.chapters;
      assert.equal(chapter.content.content.length, paragraphs.length);
    } finally {
      disk.unmount();
    }
  },
);
