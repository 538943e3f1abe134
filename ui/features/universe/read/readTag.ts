import type { Tag } from "../model";
import { readOnce, textOrEmpty, withReadValues } from "./storedValues";

/** A stored tag as the views expect it; see `storedValues`. */
export const readTag = readOnce((stored) => withReadValues<Tag>(stored, { name: textOrEmpty(stored.name) }));
