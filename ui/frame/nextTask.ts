/**
 * Resolves in a task of its own, so that long work done in steps lets the page take keys and draw between
 * them. A message to oneself comes without the clamped delay of nested timers.
 */
export function nextTask(): Promise<void> {
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      channel.port1.close();
      resolve();
    };
    channel.port2.postMessage(null);
  });
}
