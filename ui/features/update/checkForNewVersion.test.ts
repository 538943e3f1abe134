import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { fakePreferencesHost as host } from "../../preferences/fakePreferencesHost";
import { checkForNewVersion } from "./checkForNewVersion";
import { DEFAULT_NEWS_URL, VERSION_FILE_URL } from "./model";

vi.mock("../../host", async () => ({
  keyValueStore: (await import("../../preferences/fakePreferencesHost")).fakePreferencesHost.keyValueStore,
}));

const fetchMock = vi.fn<typeof fetch>();
const serve = (file: unknown, status = 200) =>
  fetchMock.mockResolvedValue(new Response(typeof file === "string" ? file : JSON.stringify(file), { status }));

// Local times: the rule counts 24 hours, not calendar days.
const at = (text: string) => () => new Date(text).getTime();
const NOW = at("2026-12-16T10:00:00");

beforeEach(() => {
  host.reset();
  fetchMock.mockReset();
  serve({ version: "1.10.0" });
  vi.stubGlobal("fetch", fetchMock);
});
afterEach(() => vi.unstubAllGlobals());

describe("checkForNewVersion", () => {
  it("announces a newer version with the default news page, fetched past every cache", async () => {
    expect(await checkForNewVersion("1.9.0", NOW)).toEqual({ version: "1.10.0", novidadesUrl: DEFAULT_NEWS_URL });
    expect(fetchMock).toHaveBeenCalledWith(VERSION_FILE_URL, { cache: "no-store" });
    expect(host.onDisk().updateCheckLastAt).toBe(NOW());
  });

  it("takes the version file's own news page", async () => {
    serve({ version: "2.0.0", novidades: "https://blog.example/2-0" });
    expect(await checkForNewVersion("1.9.0", NOW)).toEqual({ version: "2.0.0", novidadesUrl: "https://blog.example/2-0" });
  });

  it.each(["1.9.0", "1.9.0-beta", "1.8.12"])("announces nothing when the file names %s", async (version) => {
    serve({ version });
    expect(await checkForNewVersion("1.9.0", NOW)).toBeNull();
  });

  it.each([
    ["the next morning, less than a day later", "2026-12-17T09:59:59", false],
    ["a day later to the millisecond", "2026-12-17T10:00:00", true],
  ])("after a look at 10:00, looks again %s: %s", async (_, time, fetches) => {
    host.reset({ updateCheckLastAt: NOW() });
    await checkForNewVersion("1.9.0", at(time));
    expect(fetchMock).toHaveBeenCalledTimes(fetches ? 1 : 0);
  });

  it("makes no request when the user turned the check off", async () => {
    host.reset({ updateCheckEnabled: false, updateCheckLastAt: 0 });
    expect(await checkForNewVersion("1.9.0", NOW)).toBeNull();
    expect(fetchMock).not.toHaveBeenCalled();
  });

  it.each([
    ["the request fails", () => fetchMock.mockRejectedValue(new TypeError("Load failed"))],
    ["the site answers 404", () => serve("missing", 404)],
    ["the answer is not JSON", () => serve("<html>")],
  ])("when %s, shows nothing and tries again at the next start", async (_, failure) => {
    failure();
    expect(await checkForNewVersion("1.9.0", NOW)).toBeNull();
    expect(host.onDisk().updateCheckLastAt).toBeUndefined();
  });

  it.each([{}, { version: 2 }, { version: "" }, []])("counts %j as looked at today, with nothing to show", async (file) => {
    serve(file);
    expect(await checkForNewVersion("1.9.0", NOW)).toBeNull();
    expect(host.onDisk().updateCheckLastAt).toBe(NOW());
  });

  it.each([
    ["the dismissed version", "2.0.0", null],
    ["an older one than the dismissed", "1.99.0", null],
    ["a newer one than the dismissed", "2.0.1", "2.0.1"],
  ])("after dismissing 2.0.0, %s is announced as %s", async (_, version, announced) => {
    host.reset({ updateNoticeDismissedVersion: "2.0.0" });
    serve({ version });
    expect((await checkForNewVersion("1.9.0", NOW))?.version ?? null).toBe(announced);
  });

  it("answers nothing when the preferences cannot be read", async () => {
    host.fail("get");
    expect(await checkForNewVersion("1.9.0", NOW)).toBeNull();
  });
});
