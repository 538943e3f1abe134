import { lazy, type ComponentType } from "react";

/**
 * A component whose code is fetched the first time it is drawn, as with `lazy`, or ahead by `preload`. Once the
 * code is at hand it is drawn in the same commit: a lazy component suspends on its first drawing even then, and
 * React holds back what comes after a fallback for 300 ms.
 */
export function preloadableLazy<Props extends object>(load: () => Promise<{ default: ComponentType<Props> }>) {
  let loaded: ComponentType<Props> | undefined;
  const preload = () =>
    load().then((module) => {
      loaded = module.default;
      return module;
    });
  const Lazy = lazy(preload);
  function Preloadable(props: Props) {
    // The lazy one only suspends, its code not at hand: nothing it drew is kept, and the retry draws this one.
    const Shown = loaded ?? Lazy;
    return <Shown {...props} />;
  }
  return { Component: Preloadable, preload };
}
