/** The drawing space every layout works in; the page scales it to fit, the picture draws it at twice the size. */
export const MAP_WIDTH = 1000;
export const MAP_HEIGHT = 640;
export const MAP_CENTRE = { x: MAP_WIDTH / 2, y: MAP_HEIGHT / 2 } as const;

export type MapMode = "focus" | "world" | "chapters";
export const MAP_MODES: readonly MapMode[] = ["focus", "world", "chapters"];
