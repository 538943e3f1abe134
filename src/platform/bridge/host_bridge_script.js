// Injected into every page of the application before its own scripts. Its global object tells
// the page that it runs inside the host; the host delivers its events through dispatch().
(() => {
  const events = new EventTarget();
  Object.defineProperty(window, "__fabulanosHost", {
    value: Object.freeze({
      events,
      dispatch(name, payload) {
        events.dispatchEvent(new CustomEvent(name, { detail: payload }));
        return true;
      },
    }),
  });
})();
