import { isLanguageId, type LanguageId } from "./languages";

/** What the web view says about the user's languages (the shape of `navigator`). */
export interface WebViewLanguages {
  readonly languages?: readonly string[];
  readonly language?: string;
}

/**
 * The first Portuguese or English entry of the web view's preferred languages, else English.
 * Only the primary part of each tag counts, in any letter case.
 */
export function detectLocale(webView: WebViewLanguages = navigator): LanguageId {
  const preferred = webView.languages?.length ? webView.languages : [webView.language ?? ""];
  for (const tag of preferred) {
    const primary = tag.toLowerCase().split("-")[0];
    if (isLanguageId(primary)) return primary;
  }
  return "en";
}
