// The form: every setting, grouped by section, with its range, the unit it
// is really in and the default file's own comment as help. A value is
// applied as the plugin's reader applies it; a refused one shows the
// plugin's own refusal text and the setting keeps its value.
"use strict";
window.MorvelPage = window.MorvelPage || {};

MorvelPage.SettingsForm = class {
  constructor(form, history, onApplied) {
    this.form = form;
    this.history = history;
    this.onApplied = onApplied;
    this.rows = new Map();  // name -> {setting, element, controls, refusal}
    this.opened = new Map();  // name -> value as the file was opened
  }

  build(settings) {
    this.form.replaceChildren();
    this.rows.clear();
    let fieldset = null, section = null;
    for (const setting of settings) {
      if (setting.section !== section) {
        section = setting.section;
        fieldset = document.createElement("fieldset");
        const legend = document.createElement("legend");
        legend.textContent = `[${section}]`;
        fieldset.append(legend);
        this.form.append(fieldset);
      }
      fieldset.append(this.row(setting));
    }
    this.form.addEventListener("submit", (event) => event.preventDefault());
  }

  row(setting) {
    const id = `setting-${setting.name.replace(/\W/g, "-")}`;
    const element = document.createElement("div");
    element.className = "setting";
    const label = document.createElement("label");
    label.className = "name";
    label.htmlFor = id;
    label.textContent = setting.name;
    const control = document.createElement("div");
    control.className = "control";
    const about = document.createElement("div");
    about.className = "about";
    about.id = `${id}-about`;
    const range = document.createElement("span");
    range.className = "range";
    range.textContent = [this.rangeText(setting), setting.unit ? `in ${setting.unit}` : ""].filter(Boolean).join(", ");
    const help = document.createElement("span");
    help.className = "help";
    help.textContent = setting.help.replace(/^;\s*/, "");
    const refusal = document.createElement("div");
    refusal.className = "refusal";
    refusal.setAttribute("role", "alert");
    about.append(range, range.textContent && help.textContent ? document.createTextNode(" ") : "", help, refusal);
    const entry = { setting, element, refusal, controls: {} };
    this.controls(entry, control, id, about.id);
    element.append(label, control, about);
    this.rows.set(setting.name, entry);
    return element;
  }

  rangeText(setting) {
    const range = setting.range;
    if (!range) return "";
    if (typeof range === "string") return range;
    if (Array.isArray(range)) return `${range[0]} to ${range[1]}`;
    if ("min" in range || "max" in range) return `${range.min ?? "any"} to ${range.max ?? "any"}`;
    return String(range);
  }

  controls(entry, control, id, describedBy) {
    const { setting } = entry;
    const text = (className) => {
      const input = document.createElement("input");
      input.type = "text";
      input.id = id;
      input.className = className || "";
      input.spellcheck = false;
      input.setAttribute("aria-describedby", describedBy);
      return input;
    };
    if (setting.kind === "BOOLEAN") {
      const box = document.createElement("input");
      box.type = "checkbox";
      box.id = id;
      box.setAttribute("aria-describedby", describedBy);
      box.addEventListener("change", () => this.apply(entry, box.checked ? "true" : "false"));
      entry.controls.check = box;
      control.append(box);
    } else if (setting.kind === "DWORD") {  // every DWORD setting is a colour
      const field = text("colour-text");
      const picker = document.createElement("input");
      picker.type = "color";
      picker.setAttribute("aria-label", `${setting.name}: colour`);
      const alpha = document.createElement("input");
      alpha.type = "number";
      alpha.min = "0";
      alpha.max = "255";
      alpha.className = "alpha";
      alpha.setAttribute("aria-label", `${setting.name}: alpha, 0 invisible to 255 opaque`);
      const alphaLabel = document.createElement("span");
      alphaLabel.textContent = "alpha";
      const fromParts = () => {
        const a = Math.max(0, Math.min(255, Math.round(Number(alpha.value) || 0)));
        const rgb = picker.value.slice(1).toUpperCase();
        return `0x${a.toString(16).toUpperCase().padStart(2, "0")}${rgb}`;
      };
      picker.addEventListener("change", () => this.apply(entry, fromParts()));
      alpha.addEventListener("change", () => this.apply(entry, fromParts()));
      this.commitOnEnter(field, entry);
      entry.controls = { text: field, picker, alpha };
      control.append(field, picker, alphaLabel, alpha);
    } else {
      const field = text();
      if (setting.kind === "STRING") field.maxLength = 1000;
      this.commitOnEnter(field, entry);
      entry.controls.text = field;
      control.append(field);
      if (setting.name === "FontName") {
        const cut = document.createElement("div");
        cut.className = "font-cut";
        cut.setAttribute("aria-live", "polite");
        entry.controls.fontCut = cut;
        control.append(cut);
      }
    }
  }

  commitOnEnter(field, entry) {
    field.addEventListener("change", () => this.apply(entry, field.value));
    field.addEventListener("keydown", (event) => {
      if (event.key === "Enter") { event.preventDefault(); this.apply(entry, field.value); }
      if (event.key === "Escape") { field.value = MorvelPage.model.get(entry.setting.name); }
    });
  }

  apply(entry, text) {
    if (text === MorvelPage.model.get(entry.setting.name)) { entry.refusal.textContent = ""; return; }
    const refusal = this.history.apply({ kind: "set", name: entry.setting.name, text });
    entry.refusal.textContent = refusal ? this.refusalText(refusal) : "";
    this.refresh();
    this.onApplied(refusal);
  }

  refusalText(refusal) {
    if (typeof refusal === "string") return refusal;
    return [refusal.title, refusal.text].filter(Boolean).join(": ");
  }

  forget() { this.opened.clear(); }

  // The values as the file was opened, to mark what has changed since.
  remember() {
    this.opened.clear();
    for (const name of this.rows.keys()) this.opened.set(name, MorvelPage.model.get(name));
    for (const entry of this.rows.values()) entry.refusal.textContent = "";
  }

  refresh() {
    for (const [name, entry] of this.rows) {
      const value = MorvelPage.model.get(name);
      const { check, text, picker, alpha, fontCut } = entry.controls;
      if (check) check.checked = value === "true";
      if (text && document.activeElement !== text) text.value = value;
      if (picker) {
        const word = Number(value) >>> 0;
        picker.value = `#${(word & 0xFFFFFF).toString(16).padStart(6, "0")}`;
        if (document.activeElement !== alpha) alpha.value = String(word >>> 24);
      }
      if (fontCut) {
        const face = value.slice(0, MorvelPage.fonts.kFaceLength);
        fontCut.textContent = face === value ? "" : `The game's font takes the first ${MorvelPage.fonts.kFaceLength} characters: "${face}".`;
      }
      entry.element.classList.toggle("changed", this.opened.has(name) && this.opened.get(name) !== value);
    }
  }
};
