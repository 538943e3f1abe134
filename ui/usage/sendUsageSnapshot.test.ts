import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { fakePreferencesHost as host } from "../preferences/fakePreferencesHost";
import { bumpUsageCounter } from "./bumpUsageCounter";
import { detectPlatform } from "./detectPlatform";
import { sendUsageSnapshot } from "./sendUsageSnapshot";

const service = vi.hoisted(() => ({ key: "service-key" as string | null }));

vi.mock("../host", async () => ({
  keyValueStore: (await import("../preferences/fakePreferencesHost")).fakePreferencesHost.keyValueStore,
}));
vi.mock("./usageService", async (original) => ({
  ...(await original<typeof import("./usageService")>()),
  USAGE_EVENTS_URL: "https://usage.test/rest/v1/usage_events",
  usageServiceKey: () => service.key,
}));

const COUNTERS = {
  chaptersCreated: 3,
  entitiesCreated: 2,
  universesCreated: 1,
  epubExports: 4,
  versionRestores: 5,
  cardsShared: 6,
};
const ZERO = { chaptersCreated: 0, entitiesCreated: 0, universesCreated: 0, epubExports: 0, versionRestores: 0, cardsShared: 0 };

const fetchMock = vi.fn<typeof fetch>();
const answer = (status: number) => new Response(null, { status });
const counters = () => host.onDisk().analyticsCounters;

beforeEach(() => {
  service.key = "service-key";
  host.reset({ analyticsConsent: true, analyticsCounters: COUNTERS });
  fetchMock.mockReset().mockResolvedValue(answer(201));
  vi.stubGlobal("fetch", fetchMock);
});
afterEach(() => vi.unstubAllGlobals());

describe("sendUsageSnapshot", () => {
  it("posts the row with its keys in order, the service key twice, and a new installation id", async () => {
    await sendUsageSnapshot(1234, "1.9.0");

    expect(fetchMock).toHaveBeenCalledTimes(1);
    const [url, request] = fetchMock.mock.calls[0];
    expect(url).toBe("https://usage.test/rest/v1/usage_events");
    expect(request?.method).toBe("POST");
    expect(Object.entries(request?.headers as Record<string, string>)).toEqual([
      ["Content-Type", "application/json"],
      ["apikey", "service-key"],
      ["Authorization", "Bearer service-key"],
      ["Prefer", "return=minimal"],
    ]);
    const installId = host.onDisk().analyticsInstallId as string;
    expect(installId).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(request?.body).toBe(
      `{"install_id":"${installId}","chapters_created":3,"entities_created":2,"universes_created":1,` +
        `"epub_exports":4,"version_restores":5,"cards_shared":6,"current_universe_words":1234,` +
        `"app_version":"1.9.0","platform":"${detectPlatform()}"}`,
    );
  });

  it("keeps a stored installation id", async () => {
    host.reset({ analyticsConsent: true, analyticsInstallId: "kept-id" });
    await sendUsageSnapshot(0, "1.9.0");
    expect(JSON.parse(fetchMock.mock.calls[0][1]?.body as string).install_id).toBe("kept-id");
    expect(host.onDisk().analyticsInstallId).toBe("kept-id");
  });

  it.each([
    ["an accepted report (201)", 201, ZERO],
    ["a refused report (401)", 401, COUNTERS],
    ["a failing service (500)", 500, COUNTERS],
  ])("after %s the counters are %s", async (_, status, expected) => {
    fetchMock.mockResolvedValue(answer(status));
    await sendUsageSnapshot(0, "1.9.0");
    expect(counters()).toEqual(expected);
  });

  it("keeps the counters and says so on the console when the request cannot be made", async () => {
    const debug = vi.spyOn(console, "debug").mockImplementation(() => undefined);
    fetchMock.mockRejectedValue(new TypeError("Load failed"));
    await sendUsageSnapshot(0, "1.9.0");
    expect(counters()).toEqual(COUNTERS);
    expect(debug).toHaveBeenCalledWith("Analytics: falha ao enviar o snapshot de uso (ignorado):", expect.any(TypeError));
    debug.mockRestore();
  });

  it.each([
    ["no decision is stored", {}],
    ["consent was declined", { analyticsConsent: false }],
    ["the stored consent is not a boolean", { analyticsConsent: "true" }],
  ])("sends nothing when %s", async (_, stored) => {
    host.reset(stored);
    await sendUsageSnapshot(10, "1.9.0");
    expect(fetchMock).not.toHaveBeenCalled();
    expect(host.onDisk().analyticsInstallId).toBeUndefined();
  });

  it("sends nothing, and prepares nothing, in a build without a service key", async () => {
    service.key = null;
    await sendUsageSnapshot(10, "1.9.0");
    expect(fetchMock).not.toHaveBeenCalled();
    expect(host.onDisk().analyticsInstallId).toBeUndefined();
  });

  it("keeps the counts made while the report was on its way", async () => {
    let deliver = (_: Response) => undefined as void;
    fetchMock.mockReturnValue(new Promise((resolve) => (deliver = resolve)));
    const report = sendUsageSnapshot(0, "1.9.0");
    await vi.waitFor(() => expect(fetchMock).toHaveBeenCalled());
    await Promise.all([bumpUsageCounter("chaptersCreated"), bumpUsageCounter("cardsShared")]);
    deliver(answer(201));
    await report;
    expect(counters()).toEqual({ ...ZERO, chaptersCreated: 1, cardsShared: 1 });
  });

  it("sends two reports one after the other, so the second carries only what came after the first", async () => {
    await Promise.all([sendUsageSnapshot(0, "1.9.0"), sendUsageSnapshot(0, "1.9.0")]);
    const sent = fetchMock.mock.calls.map(([, request]) => JSON.parse(request?.body as string).chapters_created);
    expect(sent).toEqual([3, 0]);
    expect(counters()).toEqual(ZERO);
  });
});

describe("detectPlatform", () => {
  it.each([
    ["Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko)", "linux"],
    ["Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36", "android"],
    ["Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36", "windows"],
    ["Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0) AppleWebKit/605.1.15", "unknown"],
  ])("reads %s as %s", (agent, platform) => {
    expect(detectPlatform(agent)).toBe(platform);
  });
});
