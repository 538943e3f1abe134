// Characters a suggested file name may not carry: the nine that file systems or their users'
// tools forbid become "_", and control characters (which a name can pick up from pasted text)
// are dropped, since no file manager shows them.
const FORBIDDEN = /[\\/:*?"<>|]/g;
const CONTROL = /[\u0000-\u001f\u007f]/g;

/** `text` fit to be part of a file name; trimming and the fallback for nothing left are the caller's. */
export function fileNameSafeText(text: string): string {
  return text.replace(CONTROL, "").replace(FORBIDDEN, "_");
}
