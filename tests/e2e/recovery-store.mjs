// The store of recovery copies in the application data directory, as the window tests plant and read it: one
// record per copy, a line of JSON saying whose work it is, then its text; named by the SHA-256 of its subject
// (the document's path with every link resolved, or the universe id) and the first digits of its text's.

import { createHash } from "node:crypto";
import { existsSync, mkdirSync, readdirSync, readFileSync, realpathSync, rmSync, writeFileSync } from "node:fs";
import { basename, dirname, join } from "node:path";
import { dataPath } from "./host-call.mjs";

const sha256 = (text) => createHash("sha256").update(text).digest("hex");

/** The store's folder; and the folder where an earlier version kept copies for later. */
export const storeFolder = (browser) => dataPath(browser, "recovery-copies");
export const earlierKeptFolder = (browser) => dataPath(browser, "kept-copies");

function writeRecord(folder, subject, start, text) {
  mkdirSync(folder, { recursive: true, mode: 0o700 });
  const path = join(folder, `${sha256(subject)}-${sha256(text).slice(0, 16)}.copy`);
  writeFileSync(path, `${JSON.stringify({ when: new Date().toISOString(), ...start })}\n${text}`, { mode: 0o600 });
  return path;
}

/** The records of the store: their file, their first line read, and the universe their text holds. */
export async function storedCopies(browser) {
  const folder = await storeFolder(browser);
  if (!existsSync(folder)) return [];
  return readdirSync(folder).map((name) => {
    const contents = readFileSync(join(folder, name), "utf8");
    const lineEnd = contents.indexOf("\n");
    const start = JSON.parse(contents.slice(0, lineEnd));
    return { path: join(folder, name), start, universe: JSON.parse(contents.slice(lineEnd + 1)).universe };
  });
}

/** Plants in the store `folder` the copy a save in place of the document at `documentPath` keeps of `text`, as the host writes it. */
export function plantInterruptedSave(folder, documentPath, text) {
  const document = join(realpathSync(dirname(documentPath)), basename(documentPath));
  const universeId = JSON.parse(text).universe.id;
  return writeRecord(folder, document, { universeId, document, reason: "interruptedSave" }, text);
}

/** Removes the folders, the store's and the earlier one, with every copy in them. */
export function removeFolders(...folders) {
  for (const folder of folders) rmSync(folder, { recursive: true, force: true });
}
