import { useCallback, useEffect, useRef, useState } from "react";
import { readPreference, writePreference } from "../../preferences/preferences";

export interface CollapsedSections {
  isCollapsed(key: string): boolean;
  /** Collapses or expands the section and stores the whole set. */
  toggle(key: string): void;
}

/**
 * The sidebar's collapsed sections: "chapters", "categories", "tags" and category ids. Read once
 * when the sidebar is first drawn (nothing is collapsed until then); stored after every toggle.
 * Keys of deleted categories stay.
 */
export function useCollapsedSections(): CollapsedSections {
  const [collapsed, setCollapsed] = useState<ReadonlySet<string>>(new Set());
  // A toggle made before the stored set arrives wins over it.
  const toggled = useRef(false);

  useEffect(() => {
    let mounted = true;
    readPreference("collapsedSections").then(
      (stored) => {
        if (mounted && !toggled.current) setCollapsed(new Set(stored));
      },
      (error: unknown) => console.warn("Não foi possível carregar as seções recolhidas:", error),
    );
    return () => {
      mounted = false;
    };
  }, []);

  const toggle = useCallback(
    (key: string) => {
      const next = new Set(collapsed);
      if (!next.delete(key)) next.add(key);
      toggled.current = true;
      setCollapsed(next);
      writePreference("collapsedSections", [...next]).catch((error: unknown) =>
        console.warn("Não foi possível salvar as seções recolhidas:", error),
      );
    },
    [collapsed],
  );

  return { isCollapsed: (key) => collapsed.has(key), toggle };
}
