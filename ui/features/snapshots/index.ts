export { fnv1aHex } from "./fnv1aHex";
export { normalizeExcerptText } from "./normalizeExcerptText";
export type { Share, SharedExcerpt, SharedExcerptKind } from "./SharedExcerpt";
export { sharedExcerptsRanked } from "./sharedExcerptsRanked";
export { decodeSnapshot, SnapshotDecodeError } from "./snapshotCodec";
export { buildSnapshotPayload } from "./snapshotPayload";
export type { SnapshotPayload, SnapshotText, VersionSnapshot } from "./VersionSnapshot";
export { withSharedExcerpt, type CountedShare } from "./withSharedExcerpt";
export { prepareVersionSnapshot, withVersionSnapshot, type PreparedVersionSnapshot } from "./withVersionSnapshot";
