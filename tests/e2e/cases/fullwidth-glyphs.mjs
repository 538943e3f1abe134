import assert from "node:assert/strict";
import { test } from "../harness.mjs";
import { click, createFirstWorld, labelled } from "../page.mjs";

// The full-width plus sign that some of the texts begin with ("＋ Save current…") is drawn from a font that has
// it: as wide as a full-width character (one em), not as the box drawn for a character no font has.
const NO_FONT_HAS = "\u{10FFFD}";

// Widths in the font of the element, of `text` and of a character no font has.
const widthsInFontOf = (browser, selector, text) =>
  browser.execute(
    (selector, text, missing) => {
      const element = document.querySelector(selector);
      const measure = (content) => {
        const probe = document.createElement("span");
        probe.textContent = content;
        probe.style.whiteSpace = "pre";
        element.append(probe);
        const width = probe.getBoundingClientRect().width;
        probe.remove();
        return width;
      };
      return { glyph: measure(text), missing: measure(missing), em: parseFloat(getComputedStyle(element).fontSize) };
    },
    selector,
    text,
    NO_FONT_HAS,
  );

test("the publishing page's save-preset button draws its full-width plus", async ({ browser }) => {
  await createFirstWorld(browser, "Atlas");
  await click(browser, `.top-bar ${labelled("Publish", "Publicar")}`);
  const button = await browser.$(".publish-preset.add");
  await button.waitForDisplayed({ timeout: 10_000 });
  assert.match(await button.getText(), /^＋ /);
  await browser.execute(() => document.fonts.ready);
  const { glyph, missing, em } = await widthsInFontOf(browser, ".publish-preset.add", "＋");
  assert.ok(Math.abs(glyph - missing) > 0.5, `"＋" is ${glyph} px wide, as wide as the missing-glyph box`);
  assert.ok(Math.abs(glyph - em) < 0.15 * em, `"＋" is ${glyph} px wide in a ${em} px font`);
});
