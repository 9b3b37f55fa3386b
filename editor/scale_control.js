// The scale slider works as the menu's "Scale" item does: each step changes
// MorvelScale by a thousandth of the step size (1, 10 or 100), and a step is
// taken only while the scale is not already beyond the menu's limits. The
// steps themselves are the plugin's, where the model offers them.
"use strict";
window.MorvelPage = window.MorvelPage || {};

MorvelPage.ScaleControl = class {
  constructor(slider, shown, stepChoice, history, onChanged) {
    this.slider = slider;
    this.shown = shown;
    this.stepChoice = stepChoice;
    this.history = history;
    this.onChanged = onChanged;
    slider.addEventListener("input", () => this.follow());
    slider.addEventListener("change", () => this.follow());
    stepChoice.addEventListener("change", () => this.refresh());
  }

  step() { return Number(this.stepChoice.value); }

  // One press of left (-1) or right (+1) on the menu's "Scale" item.
  scaleStep(direction) {
    const editor = window.morvelEditor;
    if (typeof editor.scaleStep === "function") return editor.scaleStep(direction, this.step());
    return null;
  }

  // The slider's position says how many steps the player asked for; they are
  // taken one by one, as presses of the menu's keys, and the whole move is
  // one change for undo (the scale that the steps reached).
  follow() {
    const before = MorvelPage.model.get("MorvelScale");
    const wanted = Number(this.slider.value) / 1000;
    const direction = Math.sign(wanted - MorvelPage.model.number("MorvelScale"));
    const count = Math.round(Math.abs(wanted - MorvelPage.model.number("MorvelScale")) * 1000 / this.step());
    for (let i = 0; i < count; i++) {
      const last = MorvelPage.model.get("MorvelScale");
      this.scaleStep(direction);
      if (MorvelPage.model.get("MorvelScale") === last) break;  // the menu's limit
    }
    const after = MorvelPage.model.get("MorvelScale");
    if (after !== before) {
      MorvelPage.model.set("MorvelScale", before);
      this.history.apply({ kind: "set", name: "MorvelScale", text: after });
    }
    this.refresh();
    this.onChanged();
  }

  refresh() {
    const scale = MorvelPage.model.number("MorvelScale");
    this.slider.step = String(this.step());
    this.slider.value = String(Math.round(scale * 1000));
    this.slider.setAttribute("aria-valuetext", scale.toFixed(3));
    // The menu shows the scale with three decimals.
    this.shown.textContent = scale.toFixed(3);
  }
};
