import { vi } from "vitest";

/** One call the page made to the host, as the fake host saw it. */
export interface RecordedCall {
  name: string;
  headers: Headers;
  body: Uint8Array;
}

type Reply = { status?: number; contentType: string; body: BodyInit; headers?: Record<string, string> };

/**
 * Replaces fetch with a fake host that records every call and answers with `reply`.
 * Returns the recorded calls.
 */
export function fakeHost(reply: (call: RecordedCall) => Reply): RecordedCall[] {
  const calls: RecordedCall[] = [];
  vi.stubGlobal("fetch", async (url: string, init: RequestInit) => {
    const request = new Request(url, init);
    const call = {
      name: url.replace("ipc://localhost/", ""),
      headers: request.headers,
      body: new Uint8Array(await request.arrayBuffer()),
    };
    calls.push(call);
    const answer = reply(call);
    const headers = { "Content-Type": answer.contentType, ...answer.headers };
    return new Response(answer.body, { status: answer.status ?? 200, headers });
  });
  return calls;
}

export const jsonReply = (value: unknown, status = 200): Reply => ({
  status,
  contentType: "application/json",
  body: JSON.stringify(value),
});

export const argumentsOf = (call: RecordedCall): unknown => JSON.parse(new TextDecoder().decode(call.body));
