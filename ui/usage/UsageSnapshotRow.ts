import type { UsagePlatform } from "./detectPlatform";
import type { UsageCounters } from "../preferences/UsageCounters";

/** One usage report as the service stores it; the keys go out in this order. */
export interface UsageSnapshotRow {
  install_id: string;
  chapters_created: number;
  entities_created: number;
  universes_created: number;
  epub_exports: number;
  version_restores: number;
  cards_shared: number;
  current_universe_words: number;
  app_version: string;
  platform: UsagePlatform;
}

export function usageSnapshotRow(
  installId: string,
  counters: UsageCounters,
  words: number,
  appVersion: string,
  platform: UsagePlatform,
): UsageSnapshotRow {
  return {
    install_id: installId,
    chapters_created: counters.chaptersCreated,
    entities_created: counters.entitiesCreated,
    universes_created: counters.universesCreated,
    epub_exports: counters.epubExports,
    version_restores: counters.versionRestores,
    cards_shared: counters.cardsShared,
    current_universe_words: words,
    app_version: appVersion,
    platform,
  };
}
