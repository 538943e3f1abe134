import { useEffect, useState } from "react";
import { version } from "../../../package.json";
import { LANGUAGES, watchDictionary, type LanguageId } from "../../i18n";
import { getUpdateCheckEnabled, setUpdateCheckEnabled } from "../../features/update";
import { SettingsToggle } from "./SettingsToggle";

export interface SettingsPageProps {
  locale: LanguageId;
  onLocaleChange(id: LanguageId): void;
  isDark: boolean;
  onToggleTheme(): void;
  soundEnabled: boolean;
  onToggleSound(): void;
  consent: boolean;
  onConsentChange(value: boolean): void;
}

/** The page's own copy of the update-check preference, read each time the page opens. */
function useUpdateCheckSwitch(): [boolean, () => void] {
  const [enabled, setEnabled] = useState(true);
  useEffect(() => {
    let mounted = true;
    getUpdateCheckEnabled().then(
      (stored) => mounted && setEnabled(stored),
      () => undefined,
    );
    return () => {
      mounted = false;
    };
  }, []);
  const toggle = () => {
    const next = !enabled;
    setEnabled(next);
    setUpdateCheckEnabled(next).catch(() => undefined);
  };
  return [enabled, toggle];
}

export function SettingsPage(props: SettingsPageProps) {
  const t = watchDictionary();
  const [updateCheckEnabled, toggleUpdateCheck] = useUpdateCheckSwitch();
  const switchWords = { onLabel: t.settings.on, offLabel: t.settings.off };

  return (
    <div className="stats-page">
      <header className="stats-header">
        <h1>{t.settings.title}</h1>
      </header>
      <div className="settings-form">
        <section className="settings-card settings-card-about">
          <h2 className="settings-card-title">{t.settings.about}</h2>
          <p className="settings-about-version">{t.settings.version(version)}</p>
          <p className="settings-about-note">{t.settings.aboutNote}</p>
          <SettingsToggle
            label={t.update.checkForUpdates}
            on={updateCheckEnabled}
            onToggle={toggleUpdateCheck}
            {...switchWords}
          />
          <p className="settings-about-note">{t.update.checkNote}</p>
        </section>

        <section className="settings-card">
          <h2 className="settings-card-title">{t.settings.appearance}</h2>
          <SettingsToggle label={t.settings.darkTheme} on={props.isDark} onToggle={props.onToggleTheme} {...switchWords} />
          <SettingsToggle label={t.settings.appSounds} on={props.soundEnabled} onToggle={props.onToggleSound} {...switchWords} />
          <div className="settings-language">
            <span>{t.settings.interfaceLanguage}</span>
            <div className="settings-segmented" role="group" aria-label={t.settings.interfaceLanguage}>
              {LANGUAGES.map((language) => {
                const active = language.id === props.locale;
                return (
                  <button
                    key={language.id}
                    type="button"
                    className={active ? "settings-segment active" : "settings-segment"}
                    aria-pressed={active}
                    onClick={() => props.onLocaleChange(language.id)}
                  >
                    {language.label}
                  </button>
                );
              })}
            </div>
          </div>
        </section>

        <section className="settings-card">
          <h2 className="settings-card-title">{t.settings.privacy}</h2>
          <p className="settings-privacy-note">{t.settings.privacyNote}</p>
          <SettingsToggle
            label={t.settings.shareUsage}
            on={props.consent}
            onToggle={() => props.onConsentChange(!props.consent)}
            {...switchWords}
          />
        </section>
      </div>
    </div>
  );
}

export default SettingsPage;
