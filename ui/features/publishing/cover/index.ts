export type { CoverBackground, CoverDesign, CoverLayerId, CoverTextLayer } from "./CoverDesign";
export { CoverLayersPanel } from "./CoverLayersPanel";
export { CoverPreview, type CoverPreviewProps } from "./CoverPreview";
export { COVER_WIDTH, coverHeight, coverRatio } from "./coverRatio";
export { CoverStage } from "./CoverStage";
export { defaultCoverDesign, getCoverDesign } from "./defaultCoverDesign";
export { loadImageFromUrl } from "./loadImageFromUrl";
export { IMAGE_FILE_FILTERS, PICKED_IMAGE_JPEG_QUALITY, pickCoverImage } from "./pickCoverImage";
export { renderCoverPng } from "./renderCoverPng";
