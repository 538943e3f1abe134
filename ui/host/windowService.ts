import { eventService, type Unlisten } from "./eventService";
import { callHost } from "./hostTransport";

declare module "./hostTransport" {
  interface HostOperations {
    "windowService.destroy": { args: Record<string, never>; answer: null };
  }
}

/** Host event for a close of the main window asked by the user or the desktop. */
const CLOSE_REQUESTED = "close-requested";

export interface CloseRequest {
  /** Keeps the window open; the page closes it later with windowService.destroy(). */
  preventDefault(): void;
  readonly defaultPrevented: boolean;
}

export const windowService = {
  /** Closes the main window at once, without another close request. */
  async destroy(): Promise<void> {
    await callHost("windowService.destroy", {});
  },
  /**
   * Calls `handler` whenever the user asks to close the main window. Unless the handler calls
   * preventDefault(), the window closes once it has finished. While no handler is registered the
   * window closes without asking the page.
   */
  onCloseRequested(handler: (request: CloseRequest) => void | Promise<void>): Promise<Unlisten> {
    return eventService.listen<null>(CLOSE_REQUESTED, async () => {
      let prevented = false;
      const request: CloseRequest = {
        preventDefault: () => {
          prevented = true;
        },
        get defaultPrevented() {
          return prevented;
        },
      };
      await handler(request);
      if (!prevented) await windowService.destroy();
    });
  },
};
