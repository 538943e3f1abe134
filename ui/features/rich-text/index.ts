export { countWords } from "./countWords";
export { dateKey } from "./dateKey";
export { docPlainText } from "./docPlainText";
export { EMPTY_DOC } from "./emptyDoc";
export { entityNameResolver, type EntityNameResolver } from "./entityNameResolver";
export { newId } from "./newId";
export { nowIso } from "./nowIso";
export {
  ENTITY_MENTION,
  type EntityMentionAttributes,
  type RichTextDocument,
  type RichTextMark,
  type RichTextNode,
} from "./RichTextDocument";
export type { TextMatch } from "../../frame/TextMatch";
export { totalWords } from "./totalWords";
export { textAfterMention } from "./textAfterMention";
