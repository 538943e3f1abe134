// The world map's photo of the benchmarks' 20 MB universe: about 7.2 MB of JPEG, 9.6 MB as a data URL.
export const WORLD_MAP_PHOTO_BYTES = 7_200_000;

// A JPEG of noise, which compresses as little as a detailed photo: run in the page, it answers a data URL
// of about `bytes`. Pass it to browser.execute.
export function noisePhotoDataUrl(bytes) {
  const side = Math.round(Math.sqrt(bytes / 0.8));
  const canvas = Object.assign(document.createElement("canvas"), { width: side, height: side });
  const context = canvas.getContext("2d");
  const pixels = context.createImageData(side, side);
  for (let index = 0; index < pixels.data.length; index++) pixels.data[index] = index % 4 === 3 ? 255 : Math.random() * 256;
  context.putImageData(pixels, 0, 0);
  return canvas.toDataURL("image/jpeg", 0.9);
}
