import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { UpdatePackage } from "../../host";
import { LocaleStore } from "../../i18n";
import { useState } from "react";
import { UpdateNotice, type UpdateNoticeProps } from "./UpdateNotice";

const host = vi.hoisted(() => ({
  downloadAndInstall: vi.fn<(update: unknown) => Promise<void>>(),
  restart: vi.fn<() => Promise<void>>(),
  openUrl: vi.fn<(url: string) => Promise<void>>(),
}));
vi.mock("../../host", () => ({
  updaterService: { downloadAndInstall: host.downloadAndInstall },
  processService: { restart: host.restart },
  linkService: { openUrl: host.openUrl },
}));

const UPDATE = { version: "1.10.0", novidadesUrl: "https://www.fabulanos.example/novidades" };
const PACKAGE: UpdatePackage = { id: 1, version: "1.10.0", currentVersion: "1.9.0" };

// The notice as the shell holds it: the shell keeps whether the package is installed.
function NoticeInShell(props: Omit<UpdateNoticeProps, "installed" | "onInstalled">) {
  const [installed, setInstalled] = useState(false);
  return <UpdateNotice {...props} installed={installed} onInstalled={() => setInstalled(true)} />;
}

function showNotice(installable: UpdatePackage | null = PACKAGE, mayRestart = () => Promise.resolve(true)) {
  const props = { onDismiss: vi.fn(), mayRestart: vi.fn(mayRestart) };
  render(<NoticeInShell update={UPDATE} installable={installable} {...props} />);
  return props;
}

const notice = () => screen.getByRole("status");
const installButton = () => notice().querySelector<HTMLButtonElement>(".update-notice-install");

beforeEach(() => {
  LocaleStore.getState().setLocale("en");
  host.downloadAndInstall.mockReset().mockResolvedValue(undefined);
  host.restart.mockReset().mockResolvedValue(undefined);
  host.openUrl.mockReset().mockResolvedValue(undefined);
});
afterEach(() => {
  cleanup();
  LocaleStore.getState().setLocale("pt");
});

describe("UpdateNotice", () => {
  it("announces the version with its install button, the news link and the dismiss cross, in that order", () => {
    showNotice();
    expect([...notice().children].map((child) => child.className)).toEqual([
      "update-notice-text",
      "update-notice-install",
      "update-notice-link",
      "update-notice-dismiss",
    ]);
    expect(notice().querySelector(".update-notice-text")?.textContent).toBe("Fabulanos 1.10.0 is available.");
    expect(installButton()?.textContent).toBe("Update now");
    expect(screen.getByRole("button", { name: "Dismiss" }).title).toBe("Dismiss");
  });

  it("has no install button when the installation cannot update itself", () => {
    showNotice(null);
    expect(installButton()).toBeNull();
  });

  it("installs, then restarts once the unsaved changes are dealt with", async () => {
    let agree = (_: boolean) => undefined as void;
    const props = showNotice(PACKAGE, () => new Promise((resolve) => (agree = resolve)));
    fireEvent.click(installButton()!);
    expect(installButton()?.textContent).toBe("Downloading…");
    expect(installButton()?.disabled).toBe(true);
    await vi.waitFor(() => expect(props.mayRestart).toHaveBeenCalled());
    expect(host.downloadAndInstall).toHaveBeenCalledWith(PACKAGE);
    expect(host.restart).not.toHaveBeenCalled();
    await act(async () => agree(true));
    expect(host.restart).toHaveBeenCalledTimes(1);
  });

  it("after the restart is put off, says the update is installed and offers only the restart", async () => {
    const answers = [false, true];
    const props = showNotice(PACKAGE, () => Promise.resolve(answers.shift()!));
    fireEvent.click(installButton()!);
    await vi.waitFor(() => expect(installButton()?.textContent).toBe("Restart now"));
    expect(notice().querySelector(".update-notice-text")?.textContent).toBe(
      "Fabulanos 1.10.0 is installed. Restart the app to use it.",
    );
    expect(host.restart).not.toHaveBeenCalled();

    fireEvent.click(installButton()!);
    await vi.waitFor(() => expect(host.restart).toHaveBeenCalledTimes(1));
    expect(props.mayRestart).toHaveBeenCalledTimes(2);
    expect(host.downloadAndInstall).toHaveBeenCalledTimes(1);
  });

  it("says so when the restart into the installed update cannot happen", async () => {
    host.restart.mockRejectedValue("the program cannot be started again");
    const answers = [false, true];
    showNotice(PACKAGE, () => Promise.resolve(answers.shift()!));
    fireEvent.click(installButton()!);
    await vi.waitFor(() => expect(installButton()?.textContent).toBe("Restart now"));
    fireEvent.click(installButton()!);
    await vi.waitFor(() => expect(installButton()).toBeNull());
    expect(notice().querySelector(".update-notice-text")?.textContent).toBe(
      "The update didn't go through. Try again later or download it from the website.",
    );
    expect(host.downloadAndInstall).toHaveBeenCalledTimes(1);
  });

  it.each([
    ["the installation", () => host.downloadAndInstall.mockRejectedValue("the update was signed with another key")],
    ["the restart", () => host.restart.mockRejectedValue("restart failed")],
  ])("says so and drops the button when %s fails", async (_, failure) => {
    failure();
    showNotice();
    fireEvent.click(installButton()!);
    await vi.waitFor(() => expect(installButton()).toBeNull());
    expect(notice().querySelector(".update-notice-text")?.textContent).toBe(
      "The update didn't go through. Try again later or download it from the website.",
    );
  });

  it("opens the news page in the browser, ignoring a failure, and dismisses on the cross", () => {
    host.openUrl.mockRejectedValue("Not allowed to open url");
    const props = showNotice();
    fireEvent.click(screen.getByRole("button", { name: "See what changed" }));
    expect(host.openUrl).toHaveBeenCalledWith(UPDATE.novidadesUrl);
    fireEvent.click(screen.getByRole("button", { name: "Dismiss" }));
    expect(props.onDismiss).toHaveBeenCalledTimes(1);
  });
});
