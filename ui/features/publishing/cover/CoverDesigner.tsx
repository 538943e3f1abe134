import { watchDictionary } from "../../../i18n";
import { useUniverseStore } from "../../universe";
import { CoverLayersPanel } from "./CoverLayersPanel";
import { CoverStage } from "./CoverStage";

/**
 * The cover designer on its own: the stage in a centre column, the layers in a side panel. The
 * publishing page mounts the two pieces as its Cover step; until then the book view shows this.
 */
export default function CoverDesigner() {
  const t = watchDictionary();
  const universe = useUniverseStore((state) => state.universe);
  if (universe === null) return null;
  return (
    <div className="cover-designer">
      <section className="cover-designer-center">
        <header className="cover-designer-header">
          <h1>{t.publish.sectionName.cover}</h1>
          <p>{t.publish.sectionSubtitle.cover}</p>
        </header>
        <CoverStage universe={universe} />
      </section>
      <aside className="cover-designer-panel">
        <CoverLayersPanel universe={universe} />
      </aside>
    </div>
  );
}
