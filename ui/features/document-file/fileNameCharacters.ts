// Characters a suggested file name may not carry: the nine that file systems or their users'
// tools forbid become "_"; control characters (which a name can pick up from pasted text) are
// dropped, since no file manager shows them, but those that separate words (tab, line breaks)
// become a space, so the words stay apart.
const FORBIDDEN = /[\\/:*?"<>|]/g;
const SEPARATING_CONTROL = /[\t\n\v\f\r]/g;
const CONTROL = /[\u0000-\u001f\u007f]/g;

/** `text` fit to be part of a file name; trimming and the fallback for nothing left are the caller's. */
export function fileNameSafeText(text: string): string {
  return text.replace(SEPARATING_CONTROL, " ").replace(CONTROL, "").replace(FORBIDDEN, "_");
}
