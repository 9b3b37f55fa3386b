// Sample values of a race for the panel, named as the plugin's telemetry
// record names them, in the units the game gives them in.
"use strict";
window.MorvelPage = window.MorvelPage || {};

MorvelPage.samples = (() => {
  const fields = [
    { field: "speed", label: "Speed", unit: "km/h", min: 0, max: 300, step: 1, value: 96 },
    { field: "revolutions", label: "Revolutions", unit: "rpm", min: 0, max: 9000, step: 10, value: 5600 },
    { field: "gear", label: "Gear", unit: "-1 reverse, 0 neutral", min: -1, max: 6, step: 1, value: 5 },
    { field: "throttle", label: "Throttle", unit: "0 to 1", min: 0, max: 1, step: 0.01, value: 0.85 },
    { field: "brake", label: "Brake", unit: "0 to 1", min: 0, max: 1, step: 0.01, value: 0 },
    { field: "handBrake", label: "Handbrake", unit: "0 to 1", min: 0, max: 1, step: 0.01, value: 0 },
    { field: "clutch", label: "Clutch", unit: "0 to 1", min: 0, max: 1, step: 0.01, value: 0 },
    { field: "steering", label: "Steering", unit: "-1 left to 1 right", min: -1, max: 1, step: 0.01, value: 0.3 },
    { field: "boostPressure", label: "Boost", unit: "Pa, absolute", min: 0, max: 300000, step: 500, value: 180000 },
    { field: "waterTemperature", label: "Water temperature", unit: "°F, as the game gives it", min: 0, max: 300, step: 1, value: 190 },
    { field: "lockSlipRaw", label: "Lock / slip", unit: "the game's ratio", min: 0, max: 3, step: 0.01, value: 1.1 },
    { field: "totalTrip", label: "Total trip", unit: "m", min: 0, max: 90000, step: 10, value: 1520 },
    { field: "fromStartRaw", label: "From start", unit: "m", min: 0, max: 90000, step: 10, value: 1520 },
    { field: "toFinish", label: "To finish", unit: "m", min: 0, max: 90000, step: 10, value: 2780 },
    { field: "stageTime", label: "Stage time", unit: "s", min: 0, max: 1200, step: 0.05, value: 74.25 },
  ];

  const values = Object.fromEntries(fields.map((f) => [f.field, f.value]));

  function build(container, onChange) {
    container.replaceChildren();
    for (const f of fields) {
      const label = document.createElement("label");
      const name = document.createElement("span");
      name.textContent = `${f.label} (${f.unit})`;
      const shown = document.createElement("output");
      const slider = document.createElement("input");
      slider.type = "range";
      slider.min = f.min; slider.max = f.max; slider.step = f.step; slider.value = f.value;
      slider.dataset.field = f.field;
      shown.textContent = String(f.value);
      slider.addEventListener("input", () => {
        values[f.field] = Number(slider.value);
        shown.textContent = slider.value;
        onChange();
      });
      label.append(name, shown, slider);
      container.append(label);
    }
  }

  return { fields, values, build };
})();
