import { cleanup, render } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { TopBar } from "./TopBar";

afterEach(cleanup);

const ignore = () => undefined;
const actions = {
  onNew: ignore,
  onOpen: ignore,
  onSave: ignore,
  onSaveAs: ignore,
  onDuplicate: ignore,
  onExportEpub: ignore,
  onOpenHelp: ignore,
  onDelete: ignore,
};

describe("TopBar", () => {
  it("names a world of a megabyte name cut", () => {
    const name = "Navegante ".repeat(100_000);
    render(
      <TopBar
        universeName={name}
        isDirty={false}
        searchOpen={false}
        bookOpen={false}
        onOpenSearch={ignore}
        onOpenBook={ignore}
        onCloseBook={ignore}
        {...actions}
      />,
    );
    expect(document.querySelector(".universe-name")!.textContent).toBe(`${name.slice(0, 1000)}…`);
  });
});
