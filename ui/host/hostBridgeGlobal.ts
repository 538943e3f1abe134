/** The object the host injects into every page of the application before its own scripts. */
export interface HostBridgeGlobal {
  /** Host events arrive here as CustomEvents named after the event, with the payload as detail. */
  readonly events: EventTarget;
}

declare global {
  interface Window {
    __fabulanosHost?: HostBridgeGlobal;
  }
}

/** The host's global object, or nothing when the page runs outside the host (a plain browser). */
export function hostBridgeGlobal(): HostBridgeGlobal | undefined {
  return typeof window === "undefined" ? undefined : window.__fabulanosHost;
}

/** Whether the page runs inside the desktop host. */
export function runsInsideHost(): boolean {
  return hostBridgeGlobal() !== undefined;
}
