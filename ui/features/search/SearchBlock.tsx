import type { ReactNode } from "react";

export interface SearchBlockProps {
  title: string;
  count: string;
  /** The note shown instead of results when there are none. */
  emptyNote: string;
  isEmpty: boolean;
  children: ReactNode;
}

/** One block of results under its title and count. */
export function SearchBlock({ title, count, emptyNote, isEmpty, children }: SearchBlockProps) {
  return (
    <section className="search-block">
      <div className="search-block-header">
        <span className="form-label">{title}</span>
        <span className="search-block-count">{count}</span>
      </div>
      {isEmpty ? <p className="placeholder-note">{emptyNote}</p> : children}
    </section>
  );
}
