// What lies under the pointer: the cell (the model's own answer, from the
// plugin's layout), the gauge drawn there, and the panel's rectangle, which
// is the band of the frame's first stroke, the panel's background.
"use strict";
window.MorvelPage = window.MorvelPage || {};

MorvelPage.cells = (() => {
  const toBox = ([left, top, right, bottom]) => ({ left, top, right, bottom });

  // {cell, box} of the cell at a point of the screen, or null.
  function cellAt(p) {
    const found = MorvelPage.model.cellAt(p.x, p.y);
    return found ? { cell: found.cell, box: toBox(found.box) } : null;
  }

  // The gauge drawn in a cell: the last drawn when several share it, as that
  // one is painted on top.
  function gaugeAt(cell) {
    const there = MorvelPage.model.gauges().filter((g) => g.visible && g.cell === cell);
    return there.length ? there[there.length - 1].name : null;
  }

  function panelBox() {
    const background = MorvelPage.model.frame().strokes[0];
    if (!background) return null;
    const half = background.width / 2;
    const [x0, y] = background.from;
    const x1 = background.to[0];
    return { left: Math.min(x0, x1), top: y - half, right: Math.max(x0, x1), bottom: y + half };
  }

  const inside = (box, p) => !!box && p.x >= box.left && p.x < box.right && p.y >= box.top && p.y < box.bottom;

  return { cellAt, gaugeAt, panelBox, inside };
})();
