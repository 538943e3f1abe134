import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { isDeepStrictEqual } from "node:util";
import { test } from "../harness.mjs";
import { dataPath, relaunch } from "../host-call.mjs";
import { pickInFileDialog } from "../native-dialogs.mjs";
import { click, createFirstWorld, labelled, shown, texts, waitForTexts } from "../page.mjs";

// The settings page as a user meets it: the dark-theme switch and the language buttons take effect
// at once and are still in force after a restart. The screenshots after the tests show the page
// in both themes.
const LANGUAGES = {
  en: { button: "English", title: "Settings", darkTheme: "Dark theme", on: "on", off: "off" },
  pt: { button: "Português", title: "Configurações", darkTheme: "Tema escuro", on: "ativado", off: "desativado" },
};
// The shell's surface, the cards' raised surface, the ink and the dark-theme switch (off in the
// light theme, on in the dark one) of each theme, once the page's fade-in and the switch's
// transitions are over.
const LOOKS = {
  light: {
    surface: "rgb(247, 243, 234)",
    card: "rgb(255, 253, 248)",
    ink: "rgb(43, 38, 32)",
    switchTrack: "rgb(226, 214, 184)",
    switchThumb: "none",
  },
  dark: {
    surface: "rgb(34, 27, 21)",
    card: "rgb(42, 33, 25)",
    ink: "rgb(236, 228, 211)",
    switchTrack: "rgb(201, 138, 84)",
    switchThumb: "matrix(1, 0, 0, 1, 14, 0)",
  },
};
const DARK_SWITCH = `.settings-card [role="switch"]:is(${labelled("Dark theme", "Tema escuro")})`;

const otherLanguage = (language) => (language === "en" ? "pt" : "en");

async function openSettings(browser) {
  await click(browser, ".sidebar-footer .sidebar-search-button");
  await (await browser.$(".settings-card")).waitForDisplayed({ timeout: 5_000 });
}

// The language the page is drawn in, told by its heading.
async function shownLanguage(browser) {
  const [heading] = await texts(browser, ".stats-header h1");
  const language = Object.keys(LANGUAGES).find((id) => LANGUAGES[id].title === heading);
  assert.ok(language, `the settings page is headed ${heading}`);
  return language;
}

function pageLook(browser) {
  return browser.execute((darkSwitch) => {
    const style = (selector) => getComputedStyle(document.querySelector(selector));
    return {
      theme: document.documentElement.dataset.theme,
      surface: style(".app-shell").backgroundColor,
      card: style(".settings-card:not(.settings-card-about)").backgroundColor,
      ink: style(".stats-header h1").color,
      switchTrack: style(darkSwitch).backgroundColor,
      switchThumb: style(`${darkSwitch} .theme-toggle-thumb`).transform,
      settled: document.getAnimations().length === 0,
    };
  }, DARK_SWITCH);
}

async function waitForTheme(browser, theme) {
  const expected = { theme, ...LOOKS[theme], settled: true };
  let last;
  try {
    await browser.waitUntil(
      async () => isDeepStrictEqual((last = await pageLook(browser)), expected),
      { timeout: 5_000 },
    );
  } catch {
    throw new Error(`the page shows ${JSON.stringify(last)}, not the ${theme} theme`);
  }
}

async function waitForStored(browser, key, value) {
  const path = await dataPath(browser, "preferences.json");
  const stored = () => {
    try {
      return JSON.parse(readFileSync(path, "utf8"))[key];
    } catch {
      return undefined; // not written yet
    }
  };
  await browser.waitUntil(() => stored() === value, {
    timeout: 5_000,
    timeoutMsg: `preferences.json does not hold ${key} ${JSON.stringify(value)}`,
  });
}

async function darkSwitchRow(browser) {
  return browser.execute((selector) => document.querySelector(selector).closest("label").textContent, DARK_SWITCH);
}

let firstLanguage;

test("a saved world's settings page opens in the light theme (screenshot)", async ({ browser, home }) => {
  await createFirstWorld(browser, "Atlas");
  // Saved, the world reopens after the restart below, without any question.
  await browser.keys(["Control", "s"]);
  await pickInFileDialog(join(home, "atlas.fabulano"));
  await browser.waitUntil(async () => !(await shown(browser, ".dirty-dot")), {
    timeout: 10_000,
    timeoutMsg: "the world still shows unsaved changes",
  });
  await openSettings(browser);
  await waitForTheme(browser, "light");
  firstLanguage = await shownLanguage(browser);
  const words = LANGUAGES[firstLanguage];
  assert.equal(await darkSwitchRow(browser), `${words.darkTheme}: ${words.off}`);
});

test("the dark-theme switch recolours the page at once and stores the choice (screenshot)", async ({ browser }) => {
  await click(browser, DARK_SWITCH);
  await waitForTheme(browser, "dark");
  const words = LANGUAGES[firstLanguage];
  assert.equal(await darkSwitchRow(browser), `${words.darkTheme}: ${words.on}`);
  await waitForStored(browser, "themePreference", "dark");
});

test("the other language's button redraws the page's texts at once", async ({ browser }) => {
  const language = otherLanguage(firstLanguage);
  const words = LANGUAGES[language];
  await click(browser, `.settings-segment=${words.button}`);
  await waitForTexts(browser, ".stats-header h1", [words.title], "the page is headed");
  assert.equal(await darkSwitchRow(browser), `${words.darkTheme}: ${words.on}`);
  assert.deepEqual(await texts(browser, ".settings-segment.active"), [words.button]);
  await waitForStored(browser, "locale", language);
});

test("theme and language are still in force after a restart (restarts the application)", async ({
  browser,
  settings,
}) => {
  await relaunch(browser, settings);
  await waitForTexts(browser, ".universe-name", ["Atlas"], "the top bar names", 10_000);
  await openSettings(browser);
  await waitForTheme(browser, "dark");
  const words = LANGUAGES[otherLanguage(firstLanguage)];
  assert.equal(await shownLanguage(browser), otherLanguage(firstLanguage));
  assert.equal(await darkSwitchRow(browser), `${words.darkTheme}: ${words.on}`);
  assert.deepEqual(await texts(browser, ".settings-segment.active"), [words.button]);
});

test("switching the theme back recolours the page light again (screenshot)", async ({ browser }) => {
  await click(browser, DARK_SWITCH);
  await waitForTheme(browser, "light");
  await waitForStored(browser, "themePreference", "light");
});
