import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { currentDictionary } from "./currentDictionary";
import type { LanguagePreference } from "./LanguagePreference";
import type { LanguageId } from "./languages";
import { applyStartupLocale, changeLocale, languageSetting } from "./languageSetting";
import { LocaleStore } from "./LocaleStore";
import { ptBR } from "./ptBR";
import { watchDictionary } from "./watchDictionary";

function fakePreference(stored: unknown, failing: { load?: boolean; save?: boolean } = {}) {
  const saved: LanguageId[] = [];
  const preference: LanguagePreference = {
    async load() {
      if (failing.load) throw new Error("preferences unreadable");
      return stored;
    },
    async save(id) {
      if (failing.save) throw new Error("disk full");
      saved.push(id);
    },
  };
  return { preference, saved };
}

function webViewSpeaks(...languages: string[]) {
  vi.stubGlobal("navigator", { languages, language: languages[0] ?? "" });
}

beforeEach(() => LocaleStore.setState({ locale: "pt", t: ptBR }));
afterEach(() => vi.unstubAllGlobals());

describe("the language at start", () => {
  it.each<[string, unknown, string, LanguageId]>([
    ["nothing stored: the web view's language", undefined, "en-US", "en"],
    ["stored en wins over a Portuguese web view", "en", "pt-BR", "en"],
    ["stored pt wins over an English web view", "pt", "en-US", "pt"],
    ["a stored tag is no id: the web view decides", "pt-BR", "en-US", "en"],
    ["a stored number counts as nothing", 1, "en-US", "en"],
    ["a stored null counts as nothing", null, "en-US", "en"],
  ])("%s", async (_, stored, webViewLanguage, expected) => {
    webViewSpeaks(webViewLanguage);
    const { preference, saved } = fakePreference(stored);
    await applyStartupLocale(preference);
    expect(LocaleStore.getState().locale).toBe(expected);
    expect(saved).toEqual([]);
  });

  it("detects the language when the preference cannot be read", async () => {
    webViewSpeaks("en-GB");
    await applyStartupLocale(fakePreference("pt", { load: true }).preference);
    expect(LocaleStore.getState().locale).toBe("en");
  });
});

describe("changeLocale", () => {
  it("switches the language and its dictionary at once and stores the pick", async () => {
    const { preference, saved } = fakePreference(undefined);
    const changes: LanguageId[] = [];
    const unsubscribe = LocaleStore.subscribe((state) => changes.push(state.locale));
    changeLocale(preference, "en");
    unsubscribe();
    expect(changes).toEqual(["en"]);
    expect(LocaleStore.getState().t.common.save).toBe("Save");
    await vi.waitFor(() => expect(saved).toEqual(["en"]));
  });

  it("keeps the picked language and warns when storing fails", async () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    changeLocale(fakePreference(undefined, { save: true }).preference, "en");
    await vi.waitFor(() => expect(warn).toHaveBeenCalledWith("Não foi possível salvar o idioma:", new Error("disk full")));
    expect(LocaleStore.getState().locale).toBe("en");
    warn.mockRestore();
  });
});

describe("views", () => {
  function SaveButton() {
    return <button type="button">{watchDictionary().common.save}</button>;
  }

  function Shell({ preference }: { preference: LanguagePreference }) {
    const { locale, changeLocale: pick } = languageSetting(preference);
    return (
      <div>
        <output>{locale}</output>
        <SaveButton />
        <SaveButton />
        <button type="button" onClick={() => pick("pt")}>
          Português
        </button>
      </div>
    );
  }

  it("draw Portuguese until the boot choice arrives, then redraw all at once on a pick", async () => {
    webViewSpeaks("en-US");
    const { preference, saved } = fakePreference(undefined);
    render(<Shell preference={preference} />);
    expect(screen.getAllByText("Salvar")).toHaveLength(2);

    await act(async () => {});
    expect(screen.getAllByText("Save")).toHaveLength(2);
    expect(screen.getByRole("status").textContent).toBe("en");
    const builtInEnglish = currentDictionary().errors.save;

    fireEvent.click(screen.getByText("Português"));
    expect(screen.getAllByText("Salvar")).toHaveLength(2);
    expect(screen.getByRole("status").textContent).toBe("pt");
    expect(builtInEnglish).toBe("Could not save");
    await vi.waitFor(() => expect(saved).toEqual(["pt"]));
  });
});
