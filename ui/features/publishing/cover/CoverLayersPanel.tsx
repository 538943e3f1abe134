import { X } from "lucide-react";
import { watchDictionary } from "../../../i18n";
import type { Universe } from "../../universe";
import { PublishUiStore } from "../page/PublishUiStore";
import { CoverBackgroundChoice } from "./CoverBackgroundChoice";
import type { CoverDesign, CoverLayerId, CoverTextLayer } from "./CoverDesign";
import { COVER_LAYER_ORDER } from "./coverDesignerOptions";
import { CoverLayerInspector } from "./CoverLayerInspector";
import { coverTextValue, isLinkableLayer } from "./coverTextValue";
import { newCoverLayer } from "./defaultCoverDesign";
import { useCoverDesign } from "./useCoverDesign";
import { withCoverLayer } from "./withCoverLayer";

function AddLayerChoice({ design, onAdd }: { design: CoverDesign; onAdd(id: CoverLayerId): void }) {
  const t = watchDictionary();
  const missing = COVER_LAYER_ORDER.filter((id) => !design.texts.some((layer) => layer.id === id));
  if (missing.length === 0) return null;
  return (
    // Controlled on the first entry, so the choice reads "add" again after every pick.
    <select
      className="cover-add-layer"
      aria-label={t.publish.addLayer}
      value=""
      onChange={(event) => onAdd(event.target.value as CoverLayerId)}
    >
      <option value="" disabled>
        {t.publish.addLayer}
      </option>
      {missing.map((id) => (
        <option key={id} value={id}>
          {t.cover.textName[id]}
        </option>
      ))}
    </select>
  );
}

interface LayerRowProps {
  layer: CoverTextLayer;
  universe: Universe;
  selected: boolean;
  onSelect(): void;
  onToggleVisible(visible: boolean): void;
  onRemove(): void;
}

function LayerRow({ layer, universe, selected, onSelect, onToggleVisible, onRemove }: LayerRowProps) {
  const t = watchDictionary();
  const roleName = t.cover.textName[layer.id];
  const linked = isLinkableLayer(layer.id) && layer.unlinked !== true;
  const name = linked ? roleName : coverTextValue(layer, universe) || roleName;
  return (
    <li className={selected ? "cover-layer-row selected" : "cover-layer-row"}>
      <button type="button" className="cover-layer-select" onClick={onSelect}>
        <span className="cover-layer-name">{name}</span>
        <span className="cover-layer-origin">{linked ? t.publish.layerFromMetadata : t.publish.layerFree}</span>
      </button>
      <input
        type="checkbox"
        checked={layer.visible}
        aria-label={`${t.cover.show}: ${roleName}`}
        onChange={(event) => onToggleVisible(event.target.checked)}
      />
      <button
        type="button"
        className="icon-button"
        title={t.publish.removeLayer}
        aria-label={`${t.publish.removeLayer}: ${roleName}`}
        onClick={onRemove}
      >
        <X size={14} aria-hidden />
      </button>
    </li>
  );
}

/** The Cover step's side panel: the text layers, the selected one's settings and the background. */
export function CoverLayersPanel({ universe }: { universe: Universe }) {
  const t = watchDictionary();
  const [design, setCover] = useCoverDesign(universe);
  const selectedLayer = PublishUiStore((state) => state.selectedLayer);
  const setSelectedLayer = PublishUiStore((state) => state.setSelectedLayer);
  const inspected = design.texts.find((layer) => layer.id === selectedLayer) ?? design.texts[0];

  const add = (id: CoverLayerId) => {
    setCover({ ...design, texts: [...design.texts, newCoverLayer(id)] });
    setSelectedLayer(id);
  };
  const remove = (id: CoverLayerId) => {
    const texts = design.texts.filter((layer) => layer.id !== id);
    setCover({ ...design, texts });
    if (id === PublishUiStore.getState().selectedLayer && texts.length > 0) setSelectedLayer(texts[0].id);
  };
  const patchLayer = (id: CoverLayerId, patch: Partial<CoverTextLayer>) => setCover(withCoverLayer(design, id, patch));

  return (
    <div className="cover-layers-panel">
      <div className="cover-panel-header">
        <span className="cover-panel-label">{t.publish.coverLayers}</span>
        <AddLayerChoice design={design} onAdd={add} />
      </div>
      <ul className="cover-layer-list">
        {design.texts.length === 0 && <li className="cover-layer-empty">{t.publish.noLayers}</li>}
        {design.texts.map((layer) => (
          <LayerRow
            key={layer.id}
            layer={layer}
            universe={universe}
            selected={layer.id === selectedLayer}
            onSelect={() => setSelectedLayer(layer.id)}
            onToggleVisible={(visible) => patchLayer(layer.id, { visible })}
            onRemove={() => remove(layer.id)}
          />
        ))}
      </ul>
      {inspected !== undefined && (
        <CoverLayerInspector layer={inspected} universe={universe} onChange={(patch) => patchLayer(inspected.id, patch)} />
      )}
      <hr className="cover-divider" />
      <CoverBackgroundChoice design={design} />
    </div>
  );
}
