// How the page lays itself out in the window, for the cases that change the window's size: the size
// itself, the boxes of elements, and what sticks out sideways.

const wait = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

const viewport = (browser) => browser.execute(() => ({ width: innerWidth, height: innerHeight }));

// Waits until the page's viewport is `width` × `height`: a window's new size reaches the page a
// moment after the window manager applied it, and later still on a busy machine.
export async function waitForViewport(browser, width, height, timeout = 5_000) {
  let last = { width: undefined, height: undefined };
  try {
    await browser.waitUntil(async () => {
      last = await viewport(browser);
      return last.width === width && last.height === height;
    }, { timeout });
  } catch {
    throw new Error(`the viewport stayed ${last.width} × ${last.height}, not ${width} × ${height}`);
  }
}

export async function setWidth(browser, width, height = 700) {
  await browser.setWindowRect(40, 40, width, height);
  await browser.waitUntil(() => browser.execute((width) => window.innerWidth === width, width), {
    timeout: 5_000,
    timeoutMsg: `the window did not become ${width} px wide`,
  });
  // The shell switches between its wide and narrow layouts on the next redraw.
  await browser.executeAsync((done) => requestAnimationFrame(() => requestAnimationFrame(() => done())));
  await wait(200);
}

// Boxes of the first element of each selector, as the page lays them out; the width is the layout's,
// unaffected by an element scaling in.
export function boxes(browser, selectors) {
  return browser.execute(
    (selectors) =>
      selectors.map((selector) => {
        const node = document.querySelector(selector);
        const box = node?.getBoundingClientRect();
        return box && { left: box.left, right: box.right, top: box.top, bottom: box.bottom, width: node.offsetWidth };
      }),
    selectors,
  );
}

// Every element that scrolls sideways, named by its classes with the first child that sticks out.
export function sidewaysScrollers(browser) {
  return browser.execute(() => {
    const name = (node) => `${node.tagName.toLowerCase()}.${[...node.classList].join(".")}`;
    return [document.documentElement, ...document.querySelectorAll("body *")]
      .filter((node) => {
        const overflow = getComputedStyle(node).overflowX;
        const scrolls = node === document.documentElement || overflow === "auto" || overflow === "scroll";
        return scrolls && node.scrollWidth > node.clientWidth + 1;
      })
      .map((node) => {
        const edge = node.getBoundingClientRect().left + node.clientWidth;
        const outside = [...node.querySelectorAll("*")].find((child) => child.getBoundingClientRect().right > edge + 1);
        return outside ? `${name(node)} (${name(outside)})` : name(node);
      });
  });
}

// Visible elements inside `scope` (a selector) whose box leaves the box of the element `within`
// selects (the window when null), named by their classes: cut off, or out of reach.
export function sticksOut(browser, scope, within = null) {
  return browser.execute(
    (scope, within) => {
      const name = (node) => `${node.tagName.toLowerCase()}.${[...node.classList].join(".")}`;
      const frame = within
        ? document.querySelector(within).getBoundingClientRect()
        : { left: 0, right: document.documentElement.clientWidth };
      return [...document.querySelectorAll(scope)]
        .flatMap((root) => [root, ...root.querySelectorAll("*")])
        .filter((node) => {
          const box = node.getBoundingClientRect();
          const laidOut = box.width > 0 && box.height > 0 && getComputedStyle(node).visibility === "visible";
          return laidOut && (box.left < frame.left - 1 || box.right > frame.right + 1);
        })
        .map(name);
    },
    scope,
    within,
  );
}

export const overlaps = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
