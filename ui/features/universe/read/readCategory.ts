import type { Category } from "../model";
import { readOnce, textOrEmpty, textOrNone, texts, withReadValues } from "./storedValues";

/** A stored category as the views expect it; see `storedValues`. */
export const readCategory = readOnce((stored) =>
  withReadValues<Category>(stored, {
    name: textOrEmpty(stored.name),
    color: textOrEmpty(stored.color),
    icon: textOrNone(stored.icon),
    fieldTemplate: stored.fieldTemplate === undefined ? undefined : texts(stored.fieldTemplate),
    createdAt: textOrEmpty(stored.createdAt),
  }),
);
