import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, expect, it, vi } from "vitest";
import { fakeDocumentHost as host, keptCopyRecord } from "../features/document-file/fakeDocumentHost";
import { universeStore } from "../features/universe";
import { testUniverse } from "../features/universe/testUniverse";
import { AppShell } from "./AppShell";
import { stubWideWindow } from "./testWideWindow";

// The start-up sequence runs once per page: this file's page starts with a kept copy and no world to reopen.
vi.mock("../host", () => import("../features/document-file/fakeDocumentHost").then((fake) => fake.fakeHostModule));

stubWideWindow();
vi.stubGlobal("fetch", vi.fn<typeof fetch>().mockRejectedValue(new TypeError("Load failed")));

afterEach(cleanup);

it("asks about a kept copy over the start screen when no world opens at start, and opens it", async () => {
  const kept = testUniverse({ id: "outro", name: "Outro" });
  host.reset({
    preferences: { analyticsConsent: false, onboardingSeen: true, locale: "en" },
    files: Object.fromEntries([keptCopyRecord(kept)]),
  });
  render(<AppShell />);
  const question = await screen.findByRole("dialog", { name: "Recover unsaved changes" });
  expect(question.textContent).toContain("“Outro”");
  expect(screen.getByRole("button", { name: "New World" })).toBeTruthy();
  fireEvent.click(screen.getByRole("button", { name: "Open changes" }));
  await screen.findByRole("banner");
  expect(universeStore.getState()).toMatchObject({ universe: { id: "outro" }, isDirty: true });
});
