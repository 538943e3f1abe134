import { useState } from "react";
import { watchDictionary } from "../../i18n";

const sectionId = (stepId: string) => `help-${stepId}`;

/** The tour's steps as a page: a table of contents beside one section per step. */
export function HelpPage() {
  const t = watchDictionary();
  const steps = t.onboarding.steps;
  const [selected, setSelected] = useState<string>(steps[0].id);

  const select = (stepId: string) => {
    setSelected(stepId);
    document.getElementById(sectionId(stepId))?.scrollIntoView({ behavior: "smooth", block: "start" });
  };

  return (
    <div className="help-page">
      <nav className="help-toc">
        <h2 className="help-toc-title">{t.help.title}</h2>
        {steps.map((step) => (
          <button
            key={step.id}
            type="button"
            className={step.id === selected ? "help-toc-item active" : "help-toc-item"}
            aria-current={step.id === selected ? "true" : undefined}
            onClick={() => select(step.id)}
          >
            {step.title}
          </button>
        ))}
      </nav>
      <div className="help-content">
        {steps.map((step) => (
          <section key={step.id} id={sectionId(step.id)} className="help-section">
            <h2>{step.title}</h2>
            <p>{step.body}</p>
          </section>
        ))}
      </div>
    </div>
  );
}

export default HelpPage;
