import { callHost } from "./hostTransport";

declare module "./hostTransport" {
  interface HostOperations {
    "linkService.openUrl": { args: { url: string }; answer: null };
  }
}

export const linkService = {
  /** Opens an http, https, mailto or tel address in the system browser. */
  async openUrl(url: string): Promise<void> {
    await callHost("linkService.openUrl", { url });
  },
};
