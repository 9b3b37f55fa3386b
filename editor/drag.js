// Dragging on the picture: a gauge onto another cell (the two swap, as the
// plugin's moveGauge does), or the whole panel (MorvelLayoutX and
// MorvelLayoutY). The panel follows the pointer live; one drag is one change
// for undo. With the picture focused, the arrow keys move the panel.
"use strict";
window.MorvelPage = window.MorvelPage || {};

MorvelPage.Drag = class {
  constructor(canvas, history, view) {
    this.canvas = canvas;
    this.history = history;
    this.view = view;  // {redraw(overlay), changed()}
    this.drag = null;
    canvas.addEventListener("pointerdown", (event) => this.down(event));
    canvas.addEventListener("pointermove", (event) => this.move(event));
    canvas.addEventListener("pointerup", (event) => this.up(event));
    canvas.addEventListener("pointercancel", () => this.cancel());
    canvas.addEventListener("keydown", (event) => this.key(event));
  }

  // The pointer in the screen's pixels, whatever the canvas's shown size.
  point(event) {
    const box = this.canvas.getBoundingClientRect();
    return {
      x: (event.clientX - box.left) * this.canvas.width / box.width,
      y: (event.clientY - box.top) * this.canvas.height / box.height,
    };
  }

  down(event) {
    if (event.button !== 0) return;
    const cells = MorvelPage.cells;
    const grid = cells.grid();
    const p = this.point(event);
    const cell = cells.cellAt(grid, p);
    const gauge = cell >= 0 ? cells.gaugeAt(grid, cell) : null;
    if (gauge && !event.shiftKey) {
      this.drag = { kind: "gauge", gauge, from: cell, to: cell, grid };
    } else if (cells.inside(cells.panelBox(grid), p) || event.shiftKey) {
      this.drag = {
        kind: "panel", start: p,
        x: MorvelPage.model.number("MorvelLayoutX"), y: MorvelPage.model.number("MorvelLayoutY"),
        textX: MorvelPage.model.get("MorvelLayoutX"), textY: MorvelPage.model.get("MorvelLayoutY"),
      };
    } else {
      return;
    }
    event.preventDefault();
    this.canvas.setPointerCapture(event.pointerId);
    this.canvas.classList.add("dragging");
    this.canvas.focus();
  }

  move(event) {
    if (!this.drag) return;
    const p = this.point(event);
    if (this.drag.kind === "gauge") {
      const cell = MorvelPage.cells.cellAt(this.drag.grid, p);
      this.drag.to = cell;
      this.view.redraw(() => this.overlay());
    } else {
      const { x, y } = this.panelAt(this.drag, p);
      MorvelPage.model.set("MorvelLayoutX", x);
      MorvelPage.model.set("MorvelLayoutY", y);
      this.view.redraw();
    }
  }

  // Whole pixels, written as the plugin's file writes floats.
  panelAt(drag, p) {
    const x = Math.round(drag.x + p.x - drag.start.x);
    const y = Math.round(drag.y + p.y - drag.start.y);
    return { x: `${x}.0`, y: `${y}.0` };
  }

  overlay() {
    const { grid, from, to } = this.drag;
    const cells = MorvelPage.cells;
    MorvelPage.frameCanvas.outline(this.canvas, cells.cellBox(grid, from), "#ffd54a");
    if (to >= 0 && to !== from) MorvelPage.frameCanvas.outline(this.canvas, cells.cellBox(grid, to), "#7cf29a");
  }

  up(event) {
    if (!this.drag) return;
    const drag = this.drag;
    this.drag = null;
    this.canvas.classList.remove("dragging");
    if (drag.kind === "gauge") {
      if (drag.to >= 0 && drag.to !== drag.from) {
        this.history.apply({ kind: "move", name: drag.gauge, cell: drag.to });
      }
      this.view.changed();
      return;
    }
    const { x, y } = this.panelAt(drag, this.point(event));
    // The live moves are made again as one change, from the values the drag
    // began with, so that an undo goes back to those.
    MorvelPage.model.set("MorvelLayoutX", drag.textX);
    MorvelPage.model.set("MorvelLayoutY", drag.textY);
    if (x !== drag.textX || y !== drag.textY) {
      this.history.apply({ kind: "group", changes: [
        { kind: "set", name: "MorvelLayoutX", text: x }, { kind: "set", name: "MorvelLayoutY", text: y }] });
    }
    this.view.changed();
  }

  cancel() {
    if (this.drag && this.drag.kind === "panel") {
      MorvelPage.model.set("MorvelLayoutX", this.drag.textX);
      MorvelPage.model.set("MorvelLayoutY", this.drag.textY);
    }
    this.drag = null;
    this.canvas.classList.remove("dragging");
    this.view.changed();
  }

  key(event) {
    const steps = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] }[event.key];
    if (!steps) return;
    event.preventDefault();
    const by = event.shiftKey ? 10 : 1;
    const changes = [];
    if (steps[0]) changes.push({ kind: "set", name: "MorvelLayoutX", text: `${Math.round(MorvelPage.model.number("MorvelLayoutX") + steps[0] * by)}.0` });
    if (steps[1]) changes.push({ kind: "set", name: "MorvelLayoutY", text: `${Math.round(MorvelPage.model.number("MorvelLayoutY") + steps[1] * by)}.0` });
    this.history.apply({ kind: "group", changes });
    this.view.changed();
  }
};
