// The record and its reader belong to the universe model beneath every feature.
export * from "../../universe/CoverDesign";
