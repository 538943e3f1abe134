import type { Universe } from "../../universe/model";

/** The values a template's placeholders take, named as they are written in braces. */
export interface TemplateVariables {
  titulo: string;
  autor: string;
  ano: string;
  isbn: string;
  versao: string;
  data: string;
}

function twoDigits(value: number): string {
  return String(value).padStart(2, "0");
}

/** The variables of a universe at a moment (local time); `version` is the application's version. */
export function buildTemplateVariables(
  universe: Pick<Universe, "name" | "metadata">,
  version: string,
  moment: Date = new Date(),
): TemplateVariables {
  const publishedAt = universe.metadata?.publishedAt ?? "";
  return {
    titulo: universe.name,
    autor: universe.metadata?.author ?? "",
    ano: publishedAt !== "" ? publishedAt.slice(0, 4) : String(moment.getFullYear()).padStart(4, "0"),
    isbn: universe.metadata?.isbn ?? "",
    versao: version,
    data: `${moment.getFullYear()}-${twoDigits(moment.getMonth() + 1)}-${twoDigits(moment.getDate())}`,
  };
}

const PLACEHOLDER = /\{(\w+)\}/g;

/** The template with each known `{name}` replaced by its value as it is; unknown names stay with their braces. */
export function fillTemplate(template: string, variables: TemplateVariables): string {
  return template.replace(PLACEHOLDER, (placeholder, name: string) =>
    Object.hasOwn(variables, name) ? variables[name as keyof TemplateVariables] : placeholder,
  );
}
