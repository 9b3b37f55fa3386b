// Where the panel's cells lie on the screen, for the pointer: which cell a
// point is in, which gauge stands there, and the panel's own rectangle.
// Drawing never uses this: what is drawn is the plugin's own frame. This only
// turns a pointer position into the cell number that the plugin's settings
// speak in, from the same settings the plugin lays the panel out with.
"use strict";
window.MorvelPage = window.MorvelPage || {};

MorvelPage.cells = (() => {
  const number = (name) => MorvelPage.model.number(name);

  // The gauges in the plugin's order, each with its position setting.
  const gauges = [
    ["ShiftUpLight", "Position.ShiftUpLight"], ["Gear", "Gear"], ["LockSlip", "LockSlip"],
    ["BoostPressure", "BoostPressure"], ["WaterTemperature", "WaterTemperature"],
    ["TotalTrip", "Position.TotalTrip"], ["FromStart", "Position.FromStart"],
    ["ToFinish", "Position.ToFinish"], ["Time", "Position.Time"], ["Speed", "Speed"],
    ["Revolutions", "Revolutions"], ["Steering", "Steering"], ["Throttle", "Throttle"],
    ["Brake", "Brake"], ["HandBrake", "HandBrake"], ["Clutch", "Clutch"],
  ].map(([gauge, setting]) => ({ gauge, setting }));

  function grid() {
    const s = number("MorvelScale");
    const g = {
      s,
      x: number("MorvelLayoutX"), y: number("MorvelLayoutY"),
      left: number("MarginLeft") * s, top: number("MarginTop") * s,
      right: number("MarginRight") * s, bottom: number("MarginBottom") * s,
      width: number("GaugeWidth") * s, skip: number("GaugeSkip") * s,
      length: number("GaugeLength") * s, digits: number("DigitWidth") * s,
      between: number("InterveningSpace") * s,
      perColumn: number("GaugesPerColumn"), visible: number("NumVisibleGauges"),
    };
    const positions = gauges.map((entry) => number(entry.setting));
    const top = Math.max(0, ...positions);
    const shown = g.visible < 0 ? top + 1 : Math.min(top + 1, g.visible);
    g.rows = g.visible < 0 ? g.perColumn : Math.min(g.perColumn, g.visible);
    g.columns = g.perColumn >= 1 ? Math.ceil(shown / g.perColumn) : 0;
    g.limit = g.visible < 0 ? top + 1 : g.visible;
    g.positions = positions;
    return g;
  }

  function cellBox(g, cell) {
    const row = cell % g.perColumn;
    const column = Math.floor(cell / g.perColumn);
    const pitchX = g.length + g.digits + g.between;
    const pitchY = g.width + g.skip;
    return {
      left: g.x + g.left + column * pitchX - g.between / 2,
      top: g.y + g.top + row * pitchY - g.skip / 2,
      right: g.x + g.left + column * pitchX + g.length + g.digits + g.between / 2,
      bottom: g.y + g.top + row * pitchY + g.width + g.skip / 2,
    };
  }

  function panelBox(g) {
    const height = g.rows * (g.width + g.skip) - g.skip + g.top + g.bottom;
    const width = g.columns > 0
      ? (g.length + g.digits) * g.columns + (g.columns - 1) * g.between + g.left + g.right : 0;
    return { left: g.x, top: g.y, right: g.x + width, bottom: g.y + height };
  }

  const inside = (box, p) => p.x >= box.left && p.x < box.right && p.y >= box.top && p.y < box.bottom;

  // The cell under a point of the panel, or -1 outside the cells shown.
  function cellAt(g, p) {
    if (g.perColumn < 1 || g.s <= 0) return -1;
    const pitchX = g.length + g.digits + g.between;
    const pitchY = g.width + g.skip;
    const column = Math.floor((p.x - g.x - g.left + g.between / 2) / pitchX);
    const row = Math.floor((p.y - g.y - g.top + g.skip / 2) / pitchY);
    if (column < 0 || column >= Math.max(g.columns, 1) || row < 0 || row >= g.rows) return -1;
    const cell = column * g.perColumn + row;
    return g.visible >= 0 && cell >= g.visible ? -1 : cell;
  }

  // The gauge drawn in a cell: the last of the plugin's order when several
  // share it, as that one is painted on top.
  function gaugeAt(g, cell) {
    const drawn = MorvelPage.model.gauges();
    if (drawn) {
      const there = drawn.filter((gauge) => gauge.visible && gauge.cell === cell);
      return there.length ? there[there.length - 1].name : null;
    }
    let found = null;
    gauges.forEach((entry, i) => {
      if (g.positions[i] === cell && cell >= 0 && cell < g.limit) found = entry.gauge;
    });
    return found;
  }

  return { gauges, grid, cellBox, panelBox, cellAt, gaugeAt, inside };
})();
