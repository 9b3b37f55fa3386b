// Dragging on the picture: a gauge onto another cell (the two swap, as the
// plugin's moveGauge does), or the whole panel (MorvelLayoutX and
// MorvelLayoutY). The panel follows the pointer live; one drag is one step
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
    canvas.addEventListener("pointercancel", (event) => this.up(event));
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
    const p = this.point(event);
    const under = cells.cellAt(p);
    const gauge = under ? cells.gaugeAt(under.cell) : null;
    if (gauge && !event.shiftKey) {
      this.drag = { kind: "gauge", gauge, from: under, to: under };
    } else if (event.shiftKey || cells.inside(cells.panelBox(), p)) {
      this.drag = {
        kind: "panel", start: p, moved: false,
        x: MorvelPage.model.number("MorvelLayoutX"), y: MorvelPage.model.number("MorvelLayoutY"),
      };
      this.drag.at = { x: this.drag.x, y: this.drag.y };
      this.history.begin();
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
      this.drag.to = MorvelPage.cells.cellAt(p);
      this.view.redraw(() => this.overlay());
      return;
    }
    const { x, y } = this.panelAt(this.drag, p);
    if (x === this.drag.at.x && y === this.drag.at.y) return;
    MorvelPage.model.placePanel(x, y);
    this.drag.at = { x, y };
    this.drag.moved = true;
    this.view.redraw();
  }

  // The panel's corner in whole pixels.
  panelAt(drag, p) {
    return { x: Math.round(drag.x + p.x - drag.start.x), y: Math.round(drag.y + p.y - drag.start.y) };
  }

  overlay() {
    const { from, to } = this.drag;
    MorvelPage.frameCanvas.outline(this.canvas, from.box, "#ffd54a");
    if (to && to.cell !== from.cell) MorvelPage.frameCanvas.outline(this.canvas, to.box, "#7cf29a");
  }

  up(event) {
    if (!this.drag) return;
    const drag = this.drag;
    this.drag = null;
    this.canvas.classList.remove("dragging");
    if (drag.kind === "gauge") {
      const to = event.type === "pointerup" ? drag.to : null;
      if (to && to.cell !== drag.from.cell) {
        this.history.apply({ kind: "move", name: drag.gauge, cell: to.cell });
      }
      this.view.changed();
      return;
    }
    this.history.end(drag.moved ? { kind: "place", x: drag.at.x, y: drag.at.y } : null);
    this.view.changed();
  }

  key(event) {
    const steps = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] }[event.key];
    if (!steps) return;
    event.preventDefault();
    const by = event.shiftKey ? 10 : 1;
    const x = Math.round(MorvelPage.model.number("MorvelLayoutX") + steps[0] * by);
    const y = Math.round(MorvelPage.model.number("MorvelLayoutY") + steps[1] * by);
    this.history.apply({ kind: "place", x, y });
    this.view.changed();
  }
};
