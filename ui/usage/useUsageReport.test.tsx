import { render } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { doc, paragraph, text } from "../features/rich-text/testDocuments";
import { universeStore } from "../features/universe";
import { testChapter, testUniverse } from "../features/universe/testUniverse";
import type { ConsentState } from "../consent/usageConsent";
import { sendUsageSnapshot } from "./sendUsageSnapshot";
import { useUsageReport } from "./useUsageReport";

vi.mock("./sendUsageSnapshot", () => ({ sendUsageSnapshot: vi.fn(() => Promise.resolve()) }));

function Reporter({ consent }: { consent: ConsentState }) {
  useUsageReport(consent);
  return null;
}

const sent = vi.mocked(sendUsageSnapshot);

beforeEach(() => {
  vi.useFakeTimers();
  sent.mockClear();
  universeStore.getState().closeUniverse();
});
afterEach(() => vi.useRealTimers());

describe("useUsageReport", () => {
  it("reports 3 seconds after consent is found true, with the words of the universe open then", () => {
    const view = render(<Reporter consent="not read" />);
    view.rerender(<Reporter consent={true} />);
    vi.advanceTimersByTime(2_999);
    expect(sent).not.toHaveBeenCalled();
    universeStore
      .getState()
      .setUniverse(
        testUniverse({ chapters: [testChapter("c1", doc(paragraph(text("três palavras aqui"))))] }),
        "/mundos/atlas.fabulano",
      );
    vi.advanceTimersByTime(1);
    expect(sent.mock.calls).toEqual([[3, "1.9.0"]]);
  });

  it("reports 0 words when no universe is open", () => {
    render(<Reporter consent={true} />);
    vi.advanceTimersByTime(3_000);
    expect(sent.mock.calls).toEqual([[0, "1.9.0"]]);
  });

  it("sends one report, 3 seconds after the last time consent was turned on", () => {
    const view = render(<Reporter consent={true} />);
    vi.advanceTimersByTime(1_000);
    view.rerender(<Reporter consent={false} />);
    vi.advanceTimersByTime(1_000);
    view.rerender(<Reporter consent={true} />);
    vi.advanceTimersByTime(2_999);
    expect(sent).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(sent).toHaveBeenCalledTimes(1);
    vi.advanceTimersByTime(60_000);
    expect(sent).toHaveBeenCalledTimes(1);
  });

  it.each<ConsentState>(["not read", "undecided", false])("never reports while consent is %s", (consent) => {
    render(<Reporter consent={consent} />);
    vi.advanceTimersByTime(60_000);
    expect(sent).not.toHaveBeenCalled();
  });
});
