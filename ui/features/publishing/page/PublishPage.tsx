import type { ReactNode } from "react";
import { watchDictionary } from "../../../i18n";
import { useUniverseStore, readUniverse } from "../../universe";
import type { Universe } from "../../universe/model";
import { CoverLayersPanel, CoverStage } from "../cover";
import { getPublishSettings, type PublishSection, type PublishSettings } from "../model";
import { ContentPanel } from "./ContentPanel";
import { ContentSection } from "./ContentSection";
import { FormatPanel } from "./FormatPanel";
import { FormatSection } from "./FormatSection";
import { MetadataPanel } from "./MetadataPanel";
import { MetadataSection } from "./MetadataSection";
import { PublishFooter, type PublishExportActions } from "./PublishFooter";
import { PublishUiStore } from "./PublishUiStore";
import { settingsWriter } from "./settingsWriter";

type StepPieces = (universe: Universe, settings: PublishSettings) => { center: ReactNode; panel: ReactNode };

const STEPS: Record<PublishSection, StepPieces> = {
  metadata: (universe, settings) => ({
    center: <MetadataSection universe={universe} settings={settings} />,
    panel: <MetadataPanel universe={universe} settings={settings} />,
  }),
  cover: (universe) => ({ center: <CoverStage universe={universe} />, panel: <CoverLayersPanel universe={universe} /> }),
  content: (universe, settings) => ({
    center: <ContentSection universe={universe} settings={settings} writer={settingsWriter} />,
    panel: <ContentPanel universe={universe} settings={settings} writer={settingsWriter} />,
  }),
  format: (universe, settings) => ({
    center: <FormatSection universe={universe} settings={settings} writer={settingsWriter} />,
    panel: <FormatPanel universe={universe} settings={settings} writer={settingsWriter} />,
  }),
};

/** The publishing page: the current step's centre piece, its side panel and the export footer. */
export default function PublishPage(actions: PublishExportActions) {
  const t = watchDictionary();
  const universe = useUniverseStore((state) => readUniverse(state.universe));
  const section = PublishUiStore((state) => state.section);
  // Opening another document starts the steps afresh: a draft or a mode belongs to the document it was made for.
  const generation = useUniverseStore((state) => state.documentGeneration);
  if (universe === null) return null;
  const settings = getPublishSettings(universe);
  const { center, panel } = STEPS[section](universe, settings);
  return (
    <div className="publish-page">
      <section className="publish-center">
        <header className="publish-header">
          <h1>{t.publish.sectionName[section]}</h1>
          <p>{t.publish.sectionSubtitle[section]}</p>
        </header>
        {/* A step's short-lived state goes with it. */}
        <div className="publish-body" key={`${section}-${generation}`}>
          {center}
        </div>
      </section>
      <aside className="publish-panel">
        <div className="publish-panel-body" key={`${section}-${generation}`}>
          {panel}
        </div>
        <div className="publish-panel-foot">
          <PublishFooter universe={universe} settings={settings} {...actions} />
        </div>
      </aside>
    </div>
  );
}
