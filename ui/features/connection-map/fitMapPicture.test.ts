import { describe, expect, it } from "vitest";
import { fitMapPicture, MAX_PICTURE_SCALE, PICTURE_MARGIN } from "./fitMapPicture";
import type { LaidOutEntityNode } from "./LaidOutNodes";
import { MAP_HEIGHT, MAP_WIDTH } from "./mapSpace";

const node = (x: number, y: number, r = 7): LaidOutEntityNode => ({
  entityId: `${x},${y}`,
  name: "",
  categoryId: "",
  mentions: 0,
  x,
  y,
  r,
});
const room = { halfWidth: 30, below: 17 };

// The drawn extent of the discs once fitted.
function drawnBox(nodes: LaidOutEntityNode[]) {
  const { scale, offsetX, offsetY } = fitMapPicture(nodes, room);
  const at = nodes.map(({ x, y, r }) => ({ x: offsetX + x * scale, y: offsetY + y * scale, r: r * scale }));
  return {
    scale,
    left: Math.min(...at.map((each) => each.x - each.r)),
    right: Math.max(...at.map((each) => each.x + each.r)),
    top: Math.min(...at.map((each) => each.y - each.r)),
    bottom: Math.max(...at.map((each) => each.y + each.r)),
  };
}

describe("fitMapPicture", () => {
  it.each([
    ["a cluster in the middle", [node(350, 230), node(650, 410), node(500, 300)]],
    ["a web spread beyond the drawing space", [node(-400, -200), node(1500, 900), node(500, 320)]],
    ["a tall, narrow web", [node(500, 100), node(505, 600)]],
  ])("makes %s fill the space within the margin and the names' room, centred", (_name, nodes) => {
    const box = drawnBox(nodes);
    const [minX, maxX] = [PICTURE_MARGIN + room.halfWidth, MAP_WIDTH - PICTURE_MARGIN - room.halfWidth];
    const [minY, maxY] = [PICTURE_MARGIN, MAP_HEIGHT - PICTURE_MARGIN - room.below];
    expect(box.left).toBeGreaterThanOrEqual(minX - 1e-6);
    expect(box.right).toBeLessThanOrEqual(maxX + 1e-6);
    expect(box.top).toBeGreaterThanOrEqual(minY - 1e-6);
    expect(box.bottom).toBeLessThanOrEqual(maxY + 1e-6);
    // One direction is filled; the other is centred.
    const filled = Math.abs(box.right - box.left - (maxX - minX)) < 1e-6 || Math.abs(box.bottom - box.top - (maxY - minY)) < 1e-6;
    expect(filled).toBe(true);
    expect((box.left + box.right) / 2).toBeCloseTo(MAP_WIDTH / 2);
    expect((box.top + box.bottom) / 2).toBeCloseTo((minY + maxY) / 2);
  });

  it("enlarges a lone entity only so much, in the middle", () => {
    const box = drawnBox([node(123, 456)]);
    expect(box.scale).toBe(MAX_PICTURE_SCALE);
    expect((box.left + box.right) / 2).toBeCloseTo(MAP_WIDTH / 2);
  });
});
