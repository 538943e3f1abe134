/** A chapter's title as books and the page show it: the untitled text when it is empty, blank or not a text. */
export function chapterTitleOr(title: unknown, untitled: string): string {
  return typeof title === "string" && title.trim() !== "" ? title : untitled;
}
