import { setFlagsFromString } from "node:v8";
import { runInNewContext } from "node:vm";
import { expect, it, vi } from "vitest";
import { fakeDocumentHost as host } from "./fakeDocumentHost";
import type { DocumentText } from "./openedFileBase";
import { readPendingDocument } from "./pendingDocument";

vi.mock("../../host", () => import("./fakeDocumentHost").then((fake) => fake.fakeHostModule));

// Every read of a document's text, held weakly: whether anything still holds it.
const reads: WeakRef<DocumentText>[] = [];
vi.mock("./openedFileBase", async (original) => {
  const { readDocumentText } = await original<typeof import("./openedFileBase")>();
  return {
    readDocumentText: async (path: string) => {
      const read = await readDocumentText(path);
      reads.push(new WeakRef(read));
      return read;
    },
  };
});

setFlagsFromString("--expose-gc");
const collectGarbage = runInNewContext("gc") as () => void;

it("holds the text of the document named at launch no longer once it is handed over", async () => {
  host.reset({ files: { "/pendente.fabulano": "o texto do documento" } });
  host.setPendingFile("/pendente.fabulano");
  const pending = await readPendingDocument();
  expect((await pending!.takeText()).text).toBe("o texto do documento");
  // A weak reference holds its target until the task that made it ends.
  await new Promise((next) => setTimeout(next, 0));
  collectGarbage();
  expect(reads.map((read) => read.deref())).toEqual([undefined]);
  expect(pending!.path).toBe("/pendente.fabulano");
});
