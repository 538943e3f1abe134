/**
 * A partial record: each key present replaces the record's own; a key present with no value (undefined)
 * removes it.
 */
export type Patch<Shape> = { [Key in keyof Shape]?: Shape[Key] | undefined };

/**
 * A new record with the patch written over it. Existing keys keep their places and new keys go last; a key
 * patched with no value is deleted rather than kept as undefined, so it is not written and, when set again
 * later, goes last like any new key.
 */
export function withPatch<Value extends object>(record: Value, patch: NoInfer<Patch<Value>>): Value {
  const patched: { [key: string]: unknown } = { ...(record as object) };
  for (const [key, value] of Object.entries(patch)) {
    if (value === undefined) delete patched[key];
    else patched[key] = value;
  }
  return patched as Value;
}
