import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { LocaleStore } from "../../i18n";
import { fakePreferencesHost as host } from "../../preferences/fakePreferencesHost";
import { SettingsPage, type SettingsPageProps } from "./SettingsPage";

vi.mock("../../host", async () => ({
  keyValueStore: (await import("../../preferences/fakePreferencesHost")).fakePreferencesHost.keyValueStore,
}));

function renderPage(overrides: Partial<SettingsPageProps> = {}) {
  const props: SettingsPageProps = {
    locale: "pt",
    onLocaleChange: vi.fn(),
    isDark: false,
    onToggleTheme: vi.fn(),
    soundEnabled: true,
    onToggleSound: vi.fn(),
    consent: true,
    onConsentChange: vi.fn(),
    ...overrides,
  };
  render(<SettingsPage {...props} />);
  return props;
}

const switchNamed = (name: string) => screen.getByRole("switch", { name });

beforeEach(() => host.reset());
afterEach(() => {
  cleanup();
  LocaleStore.getState().setLocale("pt");
});

describe("SettingsPage", () => {
  it("shows the product's name and version in the about card", () => {
    renderPage();
    expect(screen.getByText("Fabulanos 1.9.0")).toBeTruthy();
  });

  it("writes each switch as its label, a colon and the on or off word", () => {
    renderPage({ isDark: true, soundEnabled: false });
    const rows = screen.getAllByRole("switch").map((toggle) => toggle.closest("label")!.textContent);
    expect(rows).toEqual([
      "Avisar quando houver atualização: ativado",
      "Tema escuro: ativado",
      "Sons do app: desativado",
      "Compartilhar uso anônimo: ativado",
    ]);
    expect(switchNamed("Tema escuro").getAttribute("aria-checked")).toBe("true");
    expect(switchNamed("Sons do app").getAttribute("aria-checked")).toBe("false");
  });

  it("redraws in the language picked", () => {
    renderPage({ isDark: true });
    act(() => LocaleStore.getState().setLocale("en"));
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("Settings");
    expect(switchNamed("Dark theme").closest("label")!.textContent).toBe("Dark theme: on");
    expect(screen.getByText("Fabulanos 1.9.0")).toBeTruthy();
  });

  it("toggles once for a click on the switch and once for a click on its row's text", () => {
    const props = renderPage();
    fireEvent.click(switchNamed("Tema escuro"));
    fireEvent.click(screen.getByText("Sons do app: ativado"));
    expect(props.onToggleTheme).toHaveBeenCalledOnce();
    expect(props.onToggleSound).toHaveBeenCalledOnce();
  });

  it("hands the negated consent to onConsentChange", () => {
    const props = renderPage({ consent: false });
    fireEvent.click(switchNamed("Compartilhar uso anônimo"));
    expect(props.onConsentChange).toHaveBeenCalledWith(true);
  });

  it("offers the languages in order, marks the current one and picks another", () => {
    const props = renderPage({ locale: "en" });
    const group = screen.getByRole("group", { name: "Idioma da interface" });
    const buttons = [...group.querySelectorAll("button")];
    expect(buttons.map((button) => [button.textContent, button.getAttribute("aria-pressed")])).toEqual([
      ["Português", "false"],
      ["English", "true"],
    ]);
    fireEvent.click(buttons[0]);
    expect(props.onLocaleChange).toHaveBeenCalledWith("pt");
  });

  it("shows the stored update-check choice once read, and stores a toggle", async () => {
    host.reset({ updateCheckEnabled: false });
    renderPage();
    expect(switchNamed("Avisar quando houver atualização").getAttribute("aria-checked")).toBe("true");
    await waitFor(() => expect(switchNamed("Avisar quando houver atualização").getAttribute("aria-checked")).toBe("false"));
    fireEvent.click(switchNamed("Avisar quando houver atualização"));
    expect(switchNamed("Avisar quando houver atualização").getAttribute("aria-checked")).toBe("true");
    await waitFor(() => expect(host.onDisk().updateCheckEnabled).toBe(true));
  });

  it("leaves the update check on when it cannot be read", async () => {
    host.fail("get");
    renderPage();
    await new Promise((resolve) => setTimeout(resolve, 10));
    expect(switchNamed("Avisar quando houver atualização").getAttribute("aria-checked")).toBe("true");
  });
});
