/**
 * The value, frozen with everything it holds in development builds and tests, so that a record changed in
 * place (the texts kept for saving trust that none is) fails loudly where it happens. What is frozen already
 * is not walked again: an edit freezes only the objects it made. Shipped builds leave the value as it is.
 */
export function frozenInDevelopment<Value>(value: Value): Value {
  if (import.meta.env.DEV) freezeDeep(value);
  return value;
}

function freezeDeep(value: unknown): void {
  // A typed array with elements cannot be frozen; its bytes are not a record's fields.
  if (typeof value !== "object" || value === null || Object.isFrozen(value) || ArrayBuffer.isView(value)) return;
  Object.freeze(value);
  for (const key of Reflect.ownKeys(value)) freezeDeep((value as Record<PropertyKey, unknown>)[key]);
}
