// The panel's font in the browser: the settings' face where the browser has
// it, else one of the Liberation fonts the page carries, which take the room
// of Arial, Times New Roman and Courier New. The plugin asks for a bold face
// whose cell (ascent plus descent) is the font height.
"use strict";
window.MorvelPage = window.MorvelPage || {};

MorvelPage.fonts = (() => {
  // D3DX keeps 31 characters of a face name.
  const kFaceLength = 31;

  const embedded = {
    sans: { family: "Morvel Liberation Sans", shown: "Liberation Sans", like: "Arial" },
    serif: { family: "Morvel Liberation Serif", shown: "Liberation Serif", like: "Times New Roman" },
    mono: { family: "Morvel Liberation Mono", shown: "Liberation Mono", like: "Courier New" },
  };
  // Faces the embedded fonts stand in for; any other missing face gets the
  // fixed-pitch one, as the plugin asks Windows for a fixed-pitch font.
  const standIns = {
    "arial": "sans", "helvetica": "sans", "liberation sans": "sans", "arimo": "sans",
    "times new roman": "serif", "times": "serif", "liberation serif": "serif", "tinos": "serif",
    "courier new": "mono", "courier": "mono", "liberation mono": "mono", "cousine": "mono",
  };

  const quoted = (face) => `"${face.replace(/["\\]/g, "\\$&")}"`;
  const probe = document.createElement("canvas").getContext("2d");
  const sample = "mmmmmmmmmmlli WQ@ 0123456789";

  function widthIn(font) {
    probe.font = font;
    return probe.measureText(sample).width;
  }

  // A face the browser lacks falls back to the generic family after it, so
  // its widths are those of the generic family, for two different ones.
  function browserHas(face) {
    if (!face.trim()) return false;
    return ["monospace", "serif"].some(
      (generic) => widthIn(`bold 72px ${quoted(face)}, ${generic}`) !== widthIn(`bold 72px ${generic}`));
  }

  const cellRatios = new Map();
  function cellRatio(family) {
    if (!cellRatios.has(family)) {
      probe.font = `bold 100px ${family}`;
      const m = probe.measureText("Hg");
      const ascent = m.fontBoundingBoxAscent, descent = m.fontBoundingBoxDescent;
      const ratio = ascent > 0 ? { cell: (ascent + descent) / 100, ascent: ascent / (ascent + descent) }
                               : { cell: 1.15, ascent: 0.8 };
      cellRatios.set(family, ratio);
    }
    return cellRatios.get(family);
  }

  // The face the panel's texts are drawn in, and what to tell the player.
  function choose(settingFace) {
    const face = settingFace.slice(0, kFaceLength);
    if (browserHas(face)) {
      return { family: quoted(face), face, missing: false, note: "" };
    }
    const kind = standIns[face.trim().toLowerCase()] || "mono";
    const standIn = embedded[kind];
    const note = standIns[face.trim().toLowerCase()]
      ? `This browser has no font "${face}": the texts are drawn in ${standIn.shown}, which takes the room ${standIn.like} takes.`
      : `This browser has no font "${face}": the texts are drawn in ${standIn.shown}. In the game, Windows uses "${face}" if it is installed there, else a fixed-pitch font of its own choosing, which may take more or less room.`;
    return { family: quoted(standIn.family), face, missing: true, note };
  }

  // The CSS font for a cell height in pixels, with the ascent within it.
  function sized(choice, cellHeight) {
    const ratio = cellRatio(choice.family);
    const px = cellHeight / ratio.cell;
    return { css: `bold ${px}px ${choice.family}`, ascent: cellHeight * ratio.ascent, cell: cellHeight };
  }

  async function loadEmbedded() {
    if (!document.fonts) return;
    await Promise.all(Object.values(embedded).map((f) => document.fonts.load(`bold 20px "${f.family}"`)));
    cellRatios.clear();
  }

  return { choose, sized, loadEmbedded, browserHas, kFaceLength };
})();
