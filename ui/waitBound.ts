import { configure } from "@testing-library/react";
import { vi } from "vitest";

// Every test waits this long at most for a condition before it fails (`vi.waitFor`, Testing
// Library's `waitFor` and `findBy…`): a bound on how long the condition may take, not a measure,
// so it holds on a machine loaded to three times its cores, where starting a worker or a page
// takes seconds. A wait given its own timeout keeps it.
export const WAIT_BOUND_MS = 15_000;

configure({ asyncUtilTimeout: WAIT_BOUND_MS });

const waitFor = vi.waitFor;
vi.waitFor = (callback, options) =>
  waitFor(callback, typeof options === "number" ? options : { timeout: WAIT_BOUND_MS, ...options });
