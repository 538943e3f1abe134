import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { fakeDocumentHost as host } from "../features/document-file/fakeDocumentHost";
import { serializeDocumentFile } from "../features/document-file/model";
import { universeStore } from "../features/universe";
import { testUniverse } from "../features/universe/testUniverse";
import { LocaleStore } from "../i18n";
import { WelcomeScreen } from "./WelcomeScreen";
import { DocumentFiles } from "../features/document-file/DocumentFiles";

vi.mock("../host", () => import("../features/document-file/fakeDocumentHost").then((fake) => fake.fakeHostModule));

beforeEach(() => {
  universeStore.getState().closeUniverse();
  LocaleStore.getState().setLocale("en");
});
afterEach(cleanup);

describe("WelcomeScreen", () => {
  it("keeps the default name of the language it was first drawn in, and creates nothing from a blank name", () => {
    host.reset();
    render(<WelcomeScreen files={new DocumentFiles()} />);
    act(() => LocaleStore.getState().setLocale("pt"));
    const field = screen.getByRole("textbox");
    expect((field as HTMLInputElement).value).toBe("My World");

    fireEvent.change(field, { target: { value: "   " } });
    fireEvent.submit(field);
    expect(universeStore.getState().universe).toBeNull();

    fireEvent.change(field, { target: { value: "  Atlas " } });
    fireEvent.submit(field);
    expect(universeStore.getState().universe?.name).toBe("Atlas");
  });

  it("labels recent documents by their remembered name, and drops one that fails to open", async () => {
    host.reset({
      files: { "/worlds/atlas.fabulano": serializeDocumentFile(testUniverse()) },
      preferences: {
        recentFiles: ["/gone/old%20map.fabulano", "/worlds/atlas.fabulano"],
        recentFileNames: { "/worlds/atlas.fabulano": "Atlas" },
      },
    });
    render(<WelcomeScreen files={new DocumentFiles()} />);
    expect((await screen.findAllByRole("button", { name: /old map|Atlas/ })).map((item) => item.textContent)).toEqual([
      "old map",
      "Atlas",
    ]);

    fireEvent.click(screen.getByRole("button", { name: "old map" }));
    await vi.waitFor(() => expect(screen.queryByRole("button", { name: "old map" })).toBeNull());
    expect(host.messages.map((box) => box.message)).toEqual(["Could not open the file: No such file: /gone/old%20map.fabulano"]);
    expect(host.preferences().recentFiles).toEqual(["/worlds/atlas.fabulano"]);
  });
});
