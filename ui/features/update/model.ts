import { SITE_HOST } from "../../i18n/siteHost";

/** The maker's web site; its host is a build setting. */
export const SITE_ADDRESS = `https://${SITE_HOST}`;
export const VERSION_FILE_URL = `${SITE_ADDRESS}/versao.json`;
export const DEFAULT_NEWS_URL = `${SITE_ADDRESS}/novidades`;

/** The version check looks at most once per this many milliseconds. */
export const UPDATE_CHECK_INTERVAL_MS = 86_400_000;

/** What the daily version check found: a newer version and the page that tells what changed. */
export interface UpdateInformation {
  version: string;
  novidadesUrl: string;
}
