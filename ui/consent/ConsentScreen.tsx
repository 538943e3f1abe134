import { useEffect } from "react";
import { focusMainField } from "../frame/mainField";
import { watchDictionary } from "../i18n";

export interface ConsentScreenProps {
  /** True for accept, false for decline. */
  onDecide(consent: boolean): void;
}

/** Stands in place of everything else until the user accepts or declines usage reporting. */
export function ConsentScreen({ onDecide }: ConsentScreenProps) {
  const t = watchDictionary();
  // Once answered the screen goes, and the screen that takes its place is up when this runs: the keyboard
  // goes to its main field, not to the page.
  useEffect(() => focusMainField, []);
  return (
    <div className="consent-screen">
      <div className="consent-card" role="dialog" aria-modal="true" aria-labelledby="consent-title">
        <h1 id="consent-title" className="consent-title">
          {t.consent.title}
        </h1>
        <p className="consent-intro">{t.consent.intro}</p>
        <section className="consent-block">
          <h2 className="consent-block-label">{t.consent.collectedLabel}</h2>
          <ul className="consent-list">
            {t.consent.collected.map((item) => (
              <li key={item}>{item}</li>
            ))}
          </ul>
        </section>
        <section className="consent-block">
          <h2 className="consent-block-label consent-block-label-safe">{t.consent.neverLabel}</h2>
          <ul className="consent-list">
            {t.consent.never.map((item) => (
              <li key={item}>{item}</li>
            ))}
          </ul>
        </section>
        <p className="consent-footnote">{t.consent.footnote}</p>
        <div className="consent-actions">
          <button type="button" className="form-button-secondary" onClick={() => onDecide(false)}>
            {t.consent.decline}
          </button>
          <button type="button" className="form-button-primary" onClick={() => onDecide(true)}>
            {t.consent.accept}
          </button>
        </div>
      </div>
    </div>
  );
}
