// What the connection-map benchmark runs inside the real page, bundled on its own.
export { buildConnectionGraph } from "../../ui/features/connection-graph/buildConnectionGraph";
export { layoutConnectionGraph } from "../../ui/features/connection-map/layoutConnectionGraph";
export { renderConnectionMapPng } from "../../ui/features/connection-map/renderConnectionMapPng";
