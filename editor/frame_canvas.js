// Draws the plugin's frame on the canvas: a plain picture of the game's
// screen, then the strokes and texts in the order the plugin draws them.
// A stroke is a horizontal bar as wide as its line drawer, centred on its
// segment; the game's device covers the pixels whose centres lie inside it,
// so its edges are snapped as the device snaps them and nothing is blurred.
"use strict";
window.MorvelPage = window.MorvelPage || {};

MorvelPage.frameCanvas = (() => {
  // The simulator's plain view: a vertical blend of two greys.
  const kBackdropTop = [92, 98, 108];
  const kBackdropBottom = [64, 68, 76];

  // DrawText's flags as the plugin uses them.
  const DT_CENTER = 1, DT_RIGHT = 2, DT_VCENTER = 4;

  function css(colour) {
    const a = (colour >>> 24) & 255, r = (colour >>> 16) & 255, g = (colour >>> 8) & 255, b = colour & 255;
    return `rgba(${r}, ${g}, ${b}, ${a / 255})`;
  }

  // Colours come as 0xAARRGGBB words, as numbers or as texts.
  const word = (colour) => (typeof colour === "string" ? Number(colour) : colour) >>> 0;

  function drawBackdrop(context, width, height) {
    // Pixel row y of the game's device takes its colour at y, the canvas's at
    // y + 0.5: the gradient is shifted by half a pixel to meet.
    const blend = context.createLinearGradient(0, 0.5, 0, height + 0.5);
    blend.addColorStop(0, `rgb(${kBackdropTop})`);
    blend.addColorStop(1, `rgb(${kBackdropBottom})`);
    context.fillStyle = blend;
    context.fillRect(0, 0, width, height);
  }

  // The device places a corner on a grid of 1/256 pixel before it decides
  // which pixels a bar covers: 206.00002 is 206 to it.
  const kSubpixels = 256;
  const onGrid = (v) => Math.round(Math.fround(v) * kSubpixels) / kSubpixels;

  function drawStroke(context, stroke) {
    const colour = word(stroke.colour);
    if ((colour >>> 24) === 0) return;
    const [x0, y] = stroke.from;
    const x1 = stroke.to[0];
    const half = Math.fround(stroke.width * 0.5);
    // A pixel is covered when its centre (its top-left corner in the
    // device's coordinates) is inside, the top and left edges included:
    // from each edge rounded up.
    const edge = (v) => Math.ceil(onGrid(v));
    const left = edge(Math.min(x0, x1)), right = edge(Math.max(x0, x1));
    const top = edge(Math.fround(y - half)), bottom = edge(Math.fround(y + half));
    if (right <= left || bottom <= top) return;
    context.fillStyle = css(colour);
    context.fillRect(left, top, right - left, bottom - top);
  }

  function drawText(context, item, font) {
    const colour = word(item.colour);
    if ((colour >>> 24) === 0 || !item.text) return;
    const [left, top, right, bottom] = item.box;
    context.save();
    context.beginPath();
    context.rect(left, top, right - left, bottom - top);
    context.clip();
    context.font = font.css;
    context.fillStyle = css(colour);
    context.textBaseline = "alphabetic";
    let x = left;
    context.textAlign = "left";
    if (item.format & DT_CENTER) { x = (left + right) / 2; context.textAlign = "center"; }
    else if (item.format & DT_RIGHT) { x = right; context.textAlign = "right"; }
    const cellTop = item.format & DT_VCENTER ? top + (bottom - top - font.cell) / 2 : top;
    context.fillText(item.text, x, cellTop + font.ascent);
    context.restore();
  }

  // In the plugin's order where the frame gives it (a gauge sharing a cell
  // with an earlier one paints over that one's texts); else strokes first,
  // then texts, which is the same picture while no two gauges share a cell.
  function inOrder(frame) {
    const items = frame.strokes.map((item) => ({ item, stroke: true }))
      .concat(frame.texts.map((item) => ({ item, stroke: false })));
    if (items.every(({ item }) => typeof item.order === "number")) items.sort((a, b) => a.item.order - b.item.order);
    return items;
  }

  function draw(canvas, frame, screen, font) {
    if (canvas.width !== screen.width || canvas.height !== screen.height) {
      canvas.width = screen.width;
      canvas.height = screen.height;
    }
    const context = canvas.getContext("2d");
    drawBackdrop(context, screen.width, screen.height);
    for (const { item, stroke } of inOrder(frame)) {
      if (stroke) drawStroke(context, item);
      else drawText(context, item, font);
    }
  }

  function outline(canvas, box, colour) {
    const context = canvas.getContext("2d");
    context.save();
    context.strokeStyle = colour;
    context.lineWidth = 2;
    context.setLineDash([6, 4]);
    context.strokeRect(box.left, box.top, box.right - box.left, box.bottom - box.top);
    context.restore();
  }

  return { draw, outline, css, word };
})();
