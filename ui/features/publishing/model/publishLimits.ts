/** Words per printed page in the page estimate. */
export const WORDS_PER_PAGE = 250;
/** Bytes per word in the file-size estimate. */
export const BYTES_PER_WORD = 7;
/** The fixed part of the file-size estimate. */
export const SIZE_OVERHEAD_BYTES = 320000;
/** Bytes per pixel of an EPUB's cover drawn over a photograph: a photograph's PNG hardly compresses. */
export const COVER_PHOTO_BYTES_PER_PIXEL = 2.5;
/** The longest synopsis, in UTF-16 code units. */
export const SYNOPSIS_MAX_LENGTH = 4000;
