// What lies under the pointer, as the model answers from the plugin's
// layout: the cell, the gauge drawn there, and the panel's background.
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
    const box = MorvelPage.model.panelBox();
    return box ? toBox(box) : null;
  }

  const inside = (box, p) => !!box && p.x >= box.left && p.x < box.right && p.y >= box.top && p.y < box.bottom;

  return { cellAt, gaugeAt, panelBox, inside };
})();
