// What a screenshot of a view in one theme shows, checked: the view is laid out whole inside the window, on
// a surface of that theme, dark or light.

import assert from "node:assert/strict";
import { settled } from "./page.mjs";

// Relative luminance of what stands behind a dark theme's views, and of a light theme's, at most and at least.
const SURFACE_LUMINANCE = { dark: { below: 0.1 }, light: { above: 0.6 } };

// Runs in the page: the box of the first element `selector` finds and the relative luminance of the surface it
// is drawn on (its own background or the first opaque one of its ancestors). The colour is read through a
// drawing surface, which turns any CSS colour into sRGB.
function lookOf(selector) {
  const node = document.querySelector(selector);
  if (node === null) return null;
  const surface = document.createElement("canvas").getContext("2d", { willReadFrequently: true });
  const rgba = (color) => {
    surface.clearRect(0, 0, 1, 1);
    surface.fillStyle = "#000";
    surface.fillStyle = color;
    surface.fillRect(0, 0, 1, 1);
    return surface.getImageData(0, 0, 1, 1).data;
  };
  let behind = [255, 255, 255];
  for (let element = node; element instanceof Element; element = element.parentElement) {
    const [r, g, b, a] = rgba(getComputedStyle(element).backgroundColor);
    if (a === 255) {
      behind = [r, g, b];
      break;
    }
  }
  const channel = (value) => {
    const c = value / 255;
    return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  };
  const [r, g, b] = behind.map(channel);
  const box = node.getBoundingClientRect();
  return {
    box: { left: box.left, top: box.top, right: box.right, bottom: box.bottom },
    window: { width: document.documentElement.clientWidth, height: document.documentElement.clientHeight },
    luminance: 0.2126 * r + 0.7152 * g + 0.0722 * b,
  };
}

export async function assertShownInTheme(browser, selector, theme) {
  await settled(browser); // colours that fade to the theme's have arrived
  const look = await browser.execute(lookOf, selector);
  assert.ok(look, `nothing shows ${selector}`);
  const { box, window } = look;
  assert.ok(box.right > box.left && box.bottom > box.top, `${selector} is not laid out: ${JSON.stringify(box)}`);
  assert.ok(
    box.left >= -1 && box.top >= -1 && box.right <= window.width + 1 && box.bottom <= window.height + 1,
    `${selector} leaves the ${window.width} × ${window.height} window: ${JSON.stringify(box)}`,
  );
  const { below = 1, above = 0 } = SURFACE_LUMINANCE[theme];
  assert.ok(
    look.luminance < below && look.luminance > above,
    `${selector} is drawn on a surface of luminance ${look.luminance.toFixed(2)}, not the ${theme} theme's`,
  );
}
