import { currentDictionary } from "../../../i18n";
import type { Universe } from "../../universe/model";
import { rightsLicenseOf } from "./rightsLicenses";
import { buildTemplateVariables, fillTemplate } from "./templateVariables";

/**
 * The rights page written for the book when the user wrote none: copyright, licence sentence, edition line,
 * ISBN and imprint when given, fiction note, separated by blank lines, in the interface language of the call.
 */
export function defaultRightsText(universe: Pick<Universe, "name" | "metadata">, version: string, now: Date): string {
  const texts = currentDictionary().publish.rightsTemplate;
  const metadata = universe.metadata ?? {};
  const publisher = metadata.publisher?.trim() ?? "";
  const paragraphs = [
    texts.copyright,
    texts.license[rightsLicenseOf(metadata.rights)],
    texts.edition(version),
    (metadata.isbn?.trim() ?? "") !== "" ? texts.identifier : "",
    publisher !== "" ? texts.publisher(publisher) : "",
    texts.fictionNote,
  ];
  const variables = buildTemplateVariables(universe, version, now);
  // Filled one by one so that a copyright line without an author ends at the year, with no trailing space.
  return paragraphs
    .map((paragraph) => fillTemplate(paragraph, variables).trim())
    .filter((paragraph) => paragraph !== "")
    .join("\n\n");
}
