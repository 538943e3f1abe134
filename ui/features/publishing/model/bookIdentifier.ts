import type { Universe } from "../../universe/model";

/** The book's identifier: the trimmed ISBN, else the trimmed generated identifier, else none. */
export function bookIdentifier(universe: Pick<Universe, "metadata">): string | undefined {
  const isbn = universe.metadata?.isbn?.trim() ?? "";
  if (isbn !== "") return isbn;
  const identifier = universe.metadata?.identifier?.trim() ?? "";
  return identifier !== "" ? identifier : undefined;
}
