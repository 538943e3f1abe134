// The page as a user meets it, for the cases: what shows, what it reads, what can be clicked, and a
// new user's first steps. Texts of the interface are matched in both languages, whichever the web
// view picks.

import { pickInFileDialog } from "./native-dialogs.mjs";

const STEP_TIMEOUT_MS = 5_000;

// One selector, so that a scope written before it applies to both labels.
export const labelled = (english, portuguese) => `:is([aria-label="${english}"], [aria-label="${portuguese}"])`;

const isStale = (error) => /stale element/i.test(String(error?.message ?? error));

async function clickOnce(browser, selector) {
  const element = await browser.$(selector);
  await element.waitForClickable({ timeout: STEP_TIMEOUT_MS });
  await element.click();
}

export async function click(browser, selector) {
  try {
    await clickOnce(browser, selector);
  } catch (error) {
    // A redraw replaced the element between finding it and clicking it (a list still taking in results):
    // the one now in its place is the one to click.
    if (!isStale(error)) throw error;
    await clickOnce(browser, selector);
  }
}

// Waits until no animation or transition runs, so that boxes are measured where they come to rest:
// on a busy machine a fixed pause can end before a drawer has slid or a view has faded in.
export async function settled(browser) {
  await browser.waitUntil(
    () => browser.execute(() => document.getAnimations().every((animation) => animation.playState !== "running" && !animation.pending)),
    { timeout: STEP_TIMEOUT_MS, timeoutMsg: "the page's animations did not end" },
  );
}

export function texts(browser, selector) {
  return browser.execute((selector) => [...document.querySelectorAll(selector)].map((node) => node.textContent), selector);
}

// Laid out on screen, not merely present.
export function shown(browser, selector) {
  return browser.execute((selector) => {
    const node = document.querySelector(selector);
    if (!node) return false;
    const box = node.getBoundingClientRect();
    return box.width > 0 && box.height > 0 && box.right > 0;
  }, selector);
}

// Waits until the texts of `selector` are `expected`; `what` names them in the failure.
export async function waitForTexts(browser, selector, expected, what, timeout = STEP_TIMEOUT_MS) {
  let last;
  try {
    await browser.waitUntil(
      async () => JSON.stringify((last = await texts(browser, selector))) === JSON.stringify(expected),
      { timeout },
    );
  } catch {
    throw new Error(`${what} ${JSON.stringify(last)}, not ${JSON.stringify(expected)}`);
  }
}

// Opens the top bar's project menu and picks the entry that reads one of `entries` (its texts in
// both languages).
export async function chooseFromProjectMenu(browser, entries) {
  await click(browser, ".project-menu-button");
  await browser.$(".project-menu-item").waitForDisplayed({ timeout: STEP_TIMEOUT_MS });
  for (const item of await browser.$$(".project-menu-item")) {
    if (entries.includes(await item.getText())) return item.click();
  }
  throw new Error(`the project menu has none of ${entries.join(", ")}`);
}

// The first run: accepts the consent screen, opens the document file at `path` from the start
// screen through the native dialog and skips the tour.
export async function openFirstWorldFile(browser, path) {
  await click(browser, ".consent-actions .form-button-primary");
  await click(browser, ".welcome-open-link");
  await pickInFileDialog(path);
  await click(browser, ".onboarding-skip");
}

// The first run: accepts the consent screen, creates the world `name` and skips the tour.
export async function createFirstWorld(browser, name) {
  await click(browser, ".consent-actions .form-button-primary");
  await createWorldOnStartScreen(browser, name);
  await click(browser, ".onboarding-skip");
  await waitForTexts(browser, ".universe-name", [name], "the top bar names");
}

// The first run: the world `name` with one chapter, "O começo", saved with Save as to `path`.
export async function createSavedWorldWithChapter(browser, name, path) {
  await createFirstWorld(browser, name);
  await click(browser, `.sidebar ${labelled("New chapter", "Novo capítulo")}`);
  await renameOpenChapter(browser, "O começo");
  await chooseFromProjectMenu(browser, ["Save as…", "Salvar como…"]);
  await pickInFileDialog(path);
  await browser.waitUntil(async () => !(await shown(browser, ".dirty-dot")), { timeout: 10_000 });
}

// From the start screen: names a new world and creates it.
export async function createWorldOnStartScreen(browser, name) {
  const field = await browser.$(".welcome-name-input");
  await field.waitForDisplayed({ timeout: STEP_TIMEOUT_MS });
  // The proposed name can be redrawn in the interface language just after the screen shows.
  await browser.waitUntil(
    async () => {
      await field.setValue(name);
      return (await field.getValue()) === name;
    },
    // Each try types the whole name, which takes seconds on a busy machine.
    { timeout: 15_000, timeoutMsg: "the name field did not take the name" },
  );
  await click(browser, ".welcome-submit");
}

// Retitles the chapter shown, through its title field, and waits for the sidebar to list the new title.
export async function renameOpenChapter(browser, title) {
  const field = await browser.$(".chapter-title-input");
  await field.waitForDisplayed({ timeout: STEP_TIMEOUT_MS });
  await field.click();
  await browser.keys(["Control", "a"]);
  await browser.keys(title);
  await waitForTexts(browser, ".chapter-row", [title], "the sidebar lists");
}
