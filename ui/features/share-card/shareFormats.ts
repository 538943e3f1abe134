/** The card sizes in pixels, in the order of the format pills; every format is 1080 wide. */
export const SHARE_FORMATS = [
  { id: "story", width: 1080, height: 1920 },
  { id: "portrait", width: 1080, height: 1350 },
  { id: "post", width: 1080, height: 1080 },
] as const;

export type ShareFormat = (typeof SHARE_FORMATS)[number];
export type ShareFormatId = ShareFormat["id"];

export function shareFormat(id: ShareFormatId): ShareFormat {
  return SHARE_FORMATS.find((format) => format.id === id) ?? SHARE_FORMATS[0];
}
