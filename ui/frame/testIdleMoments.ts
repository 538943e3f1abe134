// The page's idle moments in tests, which come when a test says so:
//   vi.mock("../../frame/whenIdle", () => import("../../frame/testIdleMoments").then((idle) => idle.idleMomentsModule));
let waiting: (() => unknown)[] = [];

export const idleMomentsModule = {
  whenIdle(work: () => unknown): () => void {
    waiting.push(work);
    return () => {
      waiting = waiting.filter((other) => other !== work);
    };
  },
};

/** Runs what waits for the page to be idle; resolves once every run has. */
export const pageIdle = () => Promise.all(waiting.splice(0).map((work) => work()));

export const forgetIdleWork = () => {
  waiting = [];
};
