import { Link } from "@tiptap/extension-link";
import { tokenize } from "linkifyjs";
import { whenIdle } from "../../frame/whenIdle";

interface ReadyLinkFinderStorage {
  cancelBuild: () => void;
}

/**
 * The framework's links, whose finder of web addresses in typed text is built once the page is idle after an
 * editor opens and is kept when an editor closes. The framework builds it at the first space typed (some 20 ms
 * in this web view) and throws it away with each editor, so every text opened paid for it on a key. Throwing it
 * away is only needed to forget custom link protocols, and none are registered.
 */
export const ReadyLinkFinder = Link.extend<object, ReadyLinkFinderStorage>({
  addStorage() {
    return { cancelBuild: () => {} };
  },
  onBeforeCreate() {
    // Once built, the finder is not built again: a later editor's idle call costs nothing.
    this.storage.cancelBuild = whenIdle(() => void tokenize(""));
  },
  onDestroy() {
    this.storage.cancelBuild();
  },
});
