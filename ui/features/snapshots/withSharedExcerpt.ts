import type { Universe } from "../universe/model";
import { readSharedExcerpt } from "../universe/read/readHistoryRecords";
import { collapseWhitespace, normalizeExcerptText } from "./normalizeExcerptText";
import type { Share, SharedExcerpt } from "./SharedExcerpt";
import { rankExcerpts } from "./sharedExcerptsRanked";

export const MAX_SHARED_EXCERPTS = 200;

/** A share to count, with the identifier and time a new excerpt would get. */
export interface CountedShare extends Share {
  id: string;
  now: string;
}

/**
 * The universe with the share counted: an excerpt with the same normalised text (whatever its kind) is
 * counted again in place, else a new one is appended. Above 200 excerpts the list is ranked and the least
 * shared dropped. A blank text changes nothing and gives the same universe.
 */
export function withSharedExcerpt(universe: Universe, share: CountedShare): Universe {
  const key = normalizeExcerptText(share.text);
  if (key === "") return universe;
  const text = collapseWhitespace(share.text);
  const excerpts = universe.sharedExcerpts ?? [];
  // A ledger of a hand-edited file that is no list is kept as it is; its unreadable entries are passed over.
  if (!Array.isArray(excerpts)) return universe;
  const index = excerpts.findIndex((excerpt) => normalizeExcerptText(readSharedExcerpt(excerpt)?.text ?? "") === key);
  let counted: SharedExcerpt[];
  if (index >= 0) {
    const excerpt = readSharedExcerpt(excerpts[index])!;
    counted = excerpts.with(index, {
      ...excerpt,
      shareCount: excerpt.shareCount + 1,
      lastSharedAt: share.now,
      text,
      ...(share.sourceTitle !== undefined && { sourceTitle: share.sourceTitle }),
    });
  } else {
    counted = [
      ...excerpts,
      {
        id: share.id,
        text,
        kind: share.kind,
        ...(share.sourceId !== undefined && { sourceId: share.sourceId }),
        ...(share.sourceTitle !== undefined && { sourceTitle: share.sourceTitle }),
        shareCount: 1,
        firstSharedAt: share.now,
        lastSharedAt: share.now,
      },
    ];
  }
  if (counted.length > MAX_SHARED_EXCERPTS) counted = rankExcerpts(counted).slice(0, MAX_SHARED_EXCERPTS);
  return { ...universe, sharedExcerpts: counted };
}
