// Test support for the shell's suites.
import { vi } from "vitest";

/** A wide window: jsdom has no media queries of its own, and none of them match. */
export function stubWideWindow(): void {
  vi.stubGlobal("matchMedia", (query: string) => ({
    matches: false,
    media: query,
    addEventListener: () => {},
    removeEventListener: () => {},
  }));
}
