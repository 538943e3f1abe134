import type { UiDictionary } from "../../i18n/UiDictionary";
import type { GraphDiagnostics } from "../connection-graph/ConnectionGraph";
import type { LaidOutEntityNode } from "./LaidOutNodes";

export function MapEmptyState({ t }: { t: UiDictionary }) {
  return (
    <div className="map-empty">
      <strong>{t.map.emptyTitle}</strong>
      <p>{t.map.emptyBody}</p>
    </div>
  );
}

/** Shown while the current layout is worked out; it fades in only when that takes a while. */
export function MapLayingOut({ t }: { t: UiDictionary }) {
  return (
    <div className="map-laying-out" role="status">
      {t.map.layingOut}
    </div>
  );
}

export function MapDiagnosticsBox({ t, diagnostics }: { t: UiDictionary; diagnostics: GraphDiagnostics }) {
  const rows: [string, number][] = [
    [t.map.looseEnds, diagnostics.looseEnds.length],
    [t.map.clusters, diagnostics.clusters.length],
    [t.map.bridges, diagnostics.bridges.length],
  ];
  return (
    <div className="map-diagnostic">
      <h2>{t.map.diagnostic}</h2>
      {rows.map(([label, count]) => (
        <div key={label} className="map-diagnostic-row">
          <span>{label}</span>
          <strong>{count}</strong>
        </div>
      ))}
    </div>
  );
}

export interface MapFocusCardProps {
  t: UiDictionary;
  node: LaidOutEntityNode;
  categoryName: string;
  onOpen(entityId: string): void;
}

export function MapFocusCard({ t, node, categoryName, onOpen }: MapFocusCardProps) {
  return (
    <div className="map-card">
      <div className="map-card-name">{node.name}</div>
      <div className="map-card-meta">{`${categoryName} · ${t.map.mentionCount(node.mentions)}`}</div>
      <button type="button" className="map-card-open" onClick={() => onOpen(node.entityId)}>
        {t.map.openEntity}
      </button>
    </div>
  );
}
