// What the editor asks of the page's layout, which jsdom does not do: in tests, call from beforeAll.
export function stubEditorLayout(): void {
  Range.prototype.getClientRects = () => [] as unknown as DOMRectList;
  Range.prototype.getBoundingClientRect = () => new DOMRect();
  Element.prototype.scrollIntoView = () => undefined;
  document.elementFromPoint = () => null;
  window.matchMedia = () => ({ matches: false }) as MediaQueryList;
}
