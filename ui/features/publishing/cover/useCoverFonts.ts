import { useEffect, useState } from "react";
import type { CoverTextLayer } from "./CoverDesign";
import { coverLayerFont, loadCoverFonts } from "./coverFonts";
import { forgetMeasuredWidths } from "./measureCoverText";

/**
 * Loads the faces of the layers and redraws the calling view once they are in, so that its measures are
 * taken in the faces the renderer draws with.
 */
export function useCoverFonts(layers: readonly CoverTextLayer[]): void {
  const [, setLoaded] = useState(0);
  const faces = [...new Set(layers.map((layer) => coverLayerFont(layer, 48)))].sort().join("|");
  useEffect(() => {
    let mounted = true;
    loadCoverFonts(layers).then(() => {
      if (!mounted) return;
      forgetMeasuredWidths();
      setLoaded((count) => count + 1);
    });
    return () => {
      mounted = false;
    };
    // Only a change of faces needs a new load; the layers themselves change on every drag step.
  }, [faces]);
}
