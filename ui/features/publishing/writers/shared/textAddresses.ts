import { find as findAddresses } from "linkifyjs";

/** A web or e-mail address found in a text: its kind (`url`, `email`), as typed, and where it stands. */
export interface FoundAddress {
  type: string;
  value: string;
  start: number;
  end: number;
}

/**
 * The addresses of a text. The link finder ends a host name at an underscore ("www.site_a.org" would be
 * "www.site" and "a.org"), though readers link it whole; it looks at the text with underscores read as
 * hyphens, which change no length, and the addresses are taken from the text as typed. Underscores that
 * end an address belong to the text, as readers have it ("_www.site.org_" is emphasis).
 */
export function addressesOf(text: string): FoundAddress[] {
  return findAddresses(text.replaceAll("_", "-")).map((found) => {
    const value = text.slice(found.start, found.end).replace(/_+$/, "");
    return { ...found, value, end: found.start + value.length };
  });
}
