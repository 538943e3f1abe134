export { EntityPage, type EntityPageProps } from "./EntityPage";
