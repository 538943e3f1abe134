import { useLayoutEffect, useState, type RefObject } from "react";

/**
 * The width inside the padding of the element `ref` holds, measured when it first draws and again
 * whenever the window is resized; null while it is not laid out.
 */
export function useContentWidth(ref: RefObject<HTMLElement | null>): number | null {
  const [width, setWidth] = useState<number | null>(null);
  useLayoutEffect(() => {
    const measure = () => {
      const node = ref.current;
      if (node === null || node.clientWidth === 0) return setWidth(null);
      const style = getComputedStyle(node);
      setWidth(node.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight));
    };
    measure();
    window.addEventListener("resize", measure);
    return () => window.removeEventListener("resize", measure);
  }, [ref]);
  return width;
}
