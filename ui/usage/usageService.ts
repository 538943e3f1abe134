/** The usage-event service: its address and key are build settings, never written into the code. */
export const USAGE_EVENTS_URL = `https://${import.meta.env.FABULANOS_USAGE_HOST}/rest/v1/usage_events`;

/** The service key, or null in a build that was given none (it keeps the placeholder). */
export function usageServiceKey(
  key: string = import.meta.env.FABULANOS_USAGE_KEY,
  placeholder: string = import.meta.env.FABULANOS_USAGE_KEY_PLACEHOLDER,
): string | null {
  return key === "" || key === placeholder ? null : key;
}
