// Host calls made from inside the page, on the same transport the front end's host module uses:
// a POST per call to ipc://localhost/<name>, answered with JSON, text or bytes, or rejected with
// status 400 and the host's text.

import { sessionCapabilities, waitForEntryPage } from "./harness.mjs";

// Runs one host call in the page. Resolves to { ok, value }: the answer, or the rejection text.
export function hostCall(browser, name, args = {}) {
  return browser.execute(
    async (name, args) => {
      const response = await fetch(`ipc://localhost/${name}`, {
        method: "POST",
        headers: { "Content-Type": "application/json" },
        body: JSON.stringify(args),
      });
      const type = response.headers.get("Content-Type") ?? "";
      let value;
      if (type.startsWith("application/json")) value = await response.json();
      else if (type.startsWith("text/plain")) value = await response.text();
      else value = Array.from(new Uint8Array(await response.arrayBuffer()));
      return { ok: response.ok, value };
    },
    name,
    args,
  );
}

// A file write from the page: the raw bytes (text is sent as UTF-8) with the path in a header.
export function hostWrite(browser, name, path, text, partOffset) {
  return browser.execute(
    async (name, path, text, partOffset) => {
      const headers = { "Content-Type": "application/octet-stream", "Fabulanos-Path": encodeURIComponent(path) };
      if (partOffset !== null) headers["Fabulanos-Part-Offset"] = partOffset;
      const response = await fetch(`ipc://localhost/${name}`, { method: "POST", headers, body: new TextEncoder().encode(text) });
      return { ok: response.ok, value: await response.json() };
    },
    name,
    path,
    text,
    partOffset ?? null,
  );
}

// The file at `name` in the application's data directory, as the page names it.
export async function dataPath(browser, name) {
  const directory = await hostCall(browser, "pathService.appDataDirectory");
  const joined = await hostCall(browser, "pathService.join", { parts: [directory.value, name] });
  return joined.value;
}

// Starts the application again with the same home and the given arguments after the program name.
export async function relaunch(browser, settings, ...documentArguments) {
  await browser.reloadSession(sessionCapabilities(settings.binary, ["--automation", ...documentArguments]));
  await waitForEntryPage(browser);
}
