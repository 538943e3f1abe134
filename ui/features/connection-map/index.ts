export { renderConnectionMapPng } from "./renderConnectionMapPng";
