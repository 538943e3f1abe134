import { useRef, useState } from "react";
import { watchDictionary } from "../i18n";
import { ToggleSwitch } from "../frame/ToggleSwitch";
import { useModalFocus } from "../frame/useModalFocus";

export interface OnboardingTourProps {
  soundEnabled: boolean;
  onToggleSound(): void;
  onFinish(): void;
}

/** The tour over the shell. Only skipping on the first step or finishing on the last ends it. */
export function OnboardingTour({ soundEnabled, onToggleSound, onFinish }: OnboardingTourProps) {
  const t = watchDictionary();
  const steps = t.onboarding.steps;
  const [index, setIndex] = useState(0);
  const step = steps[index];
  const isFirst = index === 0;
  const isLast = index === steps.length - 1;
  const card = useRef<HTMLDivElement>(null);
  // Shown over a just opened world: what had the keyboard before it is mostly gone with the start screen.
  useModalFocus(card, true);

  return (
    <div className="onboarding-overlay">
      <div ref={card} className="onboarding-card" role="dialog" aria-modal="true" aria-label={step.title} tabIndex={-1}>
        {/* Keyed by step so each step fades in anew. */}
        <div className="onboarding-step" key={step.id}>
          {/* The counter stays Portuguese in both languages. */}
          <span className="onboarding-eyebrow">{`Passo ${index + 1} de ${steps.length}`}</span>
          <h2 className="onboarding-title">{step.title}</h2>
          <p className="onboarding-body">{step.body}</p>
          {step.id === "sound" && (
            <label className="onboarding-sound-row">
              <span>{soundEnabled ? t.onboarding.soundsOn : t.onboarding.soundsOff}</span>
              <ToggleSwitch label={t.onboarding.toggleSounds} on={soundEnabled} onToggle={onToggleSound} />
            </label>
          )}
        </div>
        <div className="onboarding-footer">
          {isFirst ? (
            <button type="button" className="onboarding-skip" onClick={onFinish}>
              {t.onboarding.skip}
            </button>
          ) : (
            <button type="button" className="form-button-secondary" onClick={() => setIndex(index - 1)}>
              {t.onboarding.back}
            </button>
          )}
          <div className="onboarding-footer-end">
            <div className="onboarding-dots" aria-hidden="true">
              {steps.map((dot, dotIndex) => (
                <span key={dot.id} className={dotIndex === index ? "onboarding-dot active" : "onboarding-dot"} />
              ))}
            </div>
            {/* It has the keyboard when the card shows, and keeps it from step to step: Enter walks the tour. */}
            <button
              type="button"
              className="form-button-primary"
              autoFocus
              onClick={isLast ? onFinish : () => setIndex(index + 1)}
            >
              {isLast ? t.onboarding.finish : t.onboarding.next}
            </button>
          </div>
        </div>
      </div>
    </div>
  );
}
