import { hostBridgeGlobal } from "./hostBridgeGlobal";
import { callHost } from "./hostTransport";

declare module "./hostTransport" {
  interface HostOperations {
    "eventService.listen": { args: { event: string }; answer: number };
    "eventService.unlisten": { args: { event: string; id: number }; answer: null };
  }
}

/** Ends one listener. */
export type Unlisten = () => Promise<void>;

export const eventService = {
  /**
   * Calls `handler` with the payload of every host event named `event` ("open-universe-file"),
   * until the returned function is called. Rejects outside the host.
   */
  async listen<T>(event: string, handler: (payload: T) => void): Promise<Unlisten> {
    const bridge = hostBridgeGlobal();
    if (!bridge) throw new Error(`host events are not available outside the host: ${event}`);
    const receive = (received: Event) => handler((received as CustomEvent<T>).detail);
    // Listening before the host knows of it, so that no event sent in between is lost.
    bridge.events.addEventListener(event, receive);
    let id: number;
    try {
      id = await callHost("eventService.listen", { event });
    } catch (error) {
      bridge.events.removeEventListener(event, receive);
      throw error;
    }
    return async () => {
      bridge.events.removeEventListener(event, receive);
      await eventService.unlisten(event, id);
    };
  },
  /** Tells the host that the listener `id` of `event` is gone. */
  async unlisten(event: string, id: number): Promise<void> {
    await callHost("eventService.unlisten", { event, id });
  },
};
