import { EMPTY_DOC } from "../../rich-text/emptyDoc";
import type { Chapter } from "../model";
import { readRichText } from "./readRichText";
import { finiteOrNone, readOnce, textOrEmpty, texts, withReadValues } from "./storedValues";

/**
 * A stored chapter as the views expect it; see `storedValues`. A chapter without a readable place in reading
 * order sorts last; one without a readable text shows an empty one.
 */
export const readChapter = readOnce((stored) =>
  withReadValues<Chapter>(stored, {
    title: textOrEmpty(stored.title),
    order: finiteOrNone(stored.order) ?? Number.POSITIVE_INFINITY,
    content: readRichText(stored.content) ?? EMPTY_DOC,
    tags: texts(stored.tags),
    createdAt: textOrEmpty(stored.createdAt),
    updatedAt: textOrEmpty(stored.updatedAt),
    reviewed: typeof stored.reviewed === "boolean" ? stored.reviewed : undefined,
  }),
);
