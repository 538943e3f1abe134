export interface EmptyPanelProps {
  /** Which view the panel stands for. */
  view: string;
}

/** The place of a view whose page is not part of the application yet. */
export function EmptyPanel({ view }: EmptyPanelProps) {
  return <section className="empty-panel" data-view={view} />;
}
