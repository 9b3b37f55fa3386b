// The scale slider works as the menu's "Scale" item does: each step is one
// press of left or right there, which changes MorvelScale by a thousandth
// of the step size (1, 10 or 100) and is taken only while the scale is not
// already beyond the menu's limits. The steps are the plugin's own.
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
    stepChoice.addEventListener("change", () => this.refresh());
  }

  // The step's index among the menu's step sizes, and its size.
  stepIndex() { return MorvelPage.model.scaleSteps().indexOf(Number(this.stepChoice.value)); }

  // The slider's position says how many steps the player asked for; they
  // are taken one by one, as presses of the menu's keys, until the menu
  // takes no more. The whole move is one step for undo.
  follow() {
    const scale = MorvelPage.model.number("MorvelScale");
    const wanted = Number(this.slider.value) / 1000;
    const up = wanted > scale;
    const count = Math.round(Math.abs(wanted - scale) * 1000 / Number(this.stepChoice.value));
    const steps = [];
    this.history.begin();
    for (let i = 0; i < count && MorvelPage.model.stepScale(up, this.stepIndex()); i++) {
      steps.push({ kind: "scale", up, stepIndex: this.stepIndex() });
    }
    this.history.end(steps.length ? { kind: "group", changes: steps } : null);
    this.refresh();
    this.onChanged();
  }

  refresh() {
    const scale = MorvelPage.model.number("MorvelScale");
    this.slider.step = this.stepChoice.value;
    this.slider.value = String(Math.round(scale * 1000));
    // The menu shows the scale with three decimals.
    this.slider.setAttribute("aria-valuetext", scale.toFixed(3));
    this.shown.textContent = scale.toFixed(3);
  }
};
