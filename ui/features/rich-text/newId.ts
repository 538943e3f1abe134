/** A new random identifier: a UUID version 4 in lower case, from the platform's cryptographic generator. */
export function newId(): string {
  return crypto.randomUUID();
}
