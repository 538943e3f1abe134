let queue: Promise<unknown> = Promise.resolve();

/**
 * Runs document saves one after another: a save started while another is still going waits for
 * it to end, so two writes of one file never overlap and each writes the universe as it stands.
 */
export function oneSaveAtATime<Result>(save: () => Promise<Result>): Promise<Result> {
  const next = queue.then(save);
  queue = next.catch(() => undefined);
  return next;
}
