// Injected into every page of the application before its own scripts.
// Links meant for a new window, and links clicked with Ctrl or Shift, open in the system browser
// instead of inside the application's window.
(() => {
  const externalSchemes = new Set(["http:", "https:", "mailto:", "tel:"]);

  // Listening on the window in the bubbling phase runs after the page's own handlers, so a
  // click the page has already handled is left alone.
  window.addEventListener("click", (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const link = event.target instanceof Element ? event.target.closest("a, area") : null;
    const address = link?.getAttribute("href");
    if (!link || !address) return;
    const opensNewWindow = link.target === "_blank";
    if (!opensNewWindow && !event.ctrlKey && !event.shiftKey) return;
    let url;
    try {
      url = new URL(address, document.baseURI);
    } catch {
      return;
    }
    if (!externalSchemes.has(url.protocol)) return;
    event.preventDefault();
    fetch("ipc://localhost/linkService.openUrl", {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ url: url.href }),
    }).catch(() => {});
  });
})();
