import { nextTask } from "../../frame/nextTask";

const FNV_OFFSET_BASIS = 0x811c9dc5;
const FNV_PRIME = 0x01000193;
const UNITS_PER_SLICE = 1 << 18;
const STEP_MS = 30;

function fnv1a(hash: number, text: string, from: number, to: number): number {
  for (let index = from; index < to; index++) {
    hash ^= text.charCodeAt(index);
    hash = Math.imul(hash, FNV_PRIME);
  }
  return hash;
}

/**
 * 32-bit FNV-1a of a text over its UTF-16 code units (whole units, not bytes), as lower-case hexadecimal
 * without leading zeros. Stored snapshot hashes follow this rule, so it must not change.
 */
export function fnv1aHex(text: string): string {
  return (fnv1a(FNV_OFFSET_BASIS, text, 0, text.length) >>> 0).toString(16);
}

/** `fnv1aHex` of a text given piece by piece, once every piece is added. */
export function fnv1aHasher() {
  let hash = FNV_OFFSET_BASIS;
  return {
    add(text: string): void {
      hash = fnv1a(hash, text, 0, text.length);
    },
    hex: (): string => (hash >>> 0).toString(16),
  };
}

/** `fnv1aHex` of a long text, in steps that leave the page free to draw between them. */
export async function fnv1aHexInSteps(text: string): Promise<string> {
  let hash = FNV_OFFSET_BASIS;
  let stepStart = performance.now();
  for (let from = 0; from < text.length; from += UNITS_PER_SLICE) {
    if (performance.now() - stepStart > STEP_MS) {
      await nextTask();
      stepStart = performance.now();
    }
    hash = fnv1a(hash, text, from, Math.min(text.length, from + UNITS_PER_SLICE));
  }
  return (hash >>> 0).toString(16);
}
