import { describe, expect, it } from "vitest";
import { backgroundStepsHeld, holdBackgroundSteps } from "./backgroundSteps";

describe("holdBackgroundSteps", () => {
  it("holds the steps until every hold is let go, a hold let go twice counting once", () => {
    const first = holdBackgroundSteps();
    const second = holdBackgroundSteps();
    first();
    first();
    expect(backgroundStepsHeld()).toBe(true);
    second();
    expect(backgroundStepsHeld()).toBe(false);
  });
});
