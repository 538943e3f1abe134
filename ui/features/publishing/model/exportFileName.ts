import { fileNameSafeText } from "../../document-file/fileNameCharacters";
import type { Universe } from "../../universe/model";
import type { PublishFormat, PublishSettings } from "./PublishSettings";
import { buildTemplateVariables, fillTemplate } from "./templateVariables";

export const EXPORT_EXTENSIONS: Readonly<Record<PublishFormat, string>> = {
  epub: "epub",
  pdf: "pdf",
  docx: "docx",
  markdown: "md",
};

const FALLBACK_NAME = "fabulano";

/** The name with the characters file systems refuse replaced or dropped, trimmed. */
export function sanitizeExportName(name: string): string {
  return fileNameSafeText(name).trim();
}

/** The suggested file name of an export: the filled template, made safe, the suffix and the extension. */
export function exportFileName(
  universe: Pick<Universe, "name" | "metadata">,
  settings: Pick<PublishSettings, "fileNameTemplate" | "format">,
  version: string,
  moment: Date = new Date(),
  suffix = "",
): string {
  const name = sanitizeExportName(fillTemplate(settings.fileNameTemplate, buildTemplateVariables(universe, version, moment)));
  return `${name === "" ? FALLBACK_NAME : name}${suffix}.${EXPORT_EXTENSIONS[settings.format]}`;
}
