// The page's one way to the plugin's code: window.morvelEditor, which the
// model (the plugin's C++ compiled to WebAssembly) provides. Everything the
// page shows and saves comes through here.
"use strict";
window.MorvelPage = window.MorvelPage || {};

MorvelPage.model = (() => {
  // The model may still be compiling its WebAssembly when the page's own
  // code starts; it is ready once window.morvelEditor exists and, if it
  // offers one, its ready promise has settled.
  async function ready() {
    while (!window.morvelEditor) {
      await new Promise((resolve) => setTimeout(resolve, 10));
    }
    const editor = window.morvelEditor;
    if (editor.ready && typeof editor.ready.then === "function") await editor.ready;
    return editor;
  }

  const api = () => window.morvelEditor;

  // The settings in the order of the default file, each with its section,
  // kind, range, unit and the template's comment.
  function settings() {
    const given = typeof api().settings === "function" ? api().settings() : api().settings;
    // Either one list, or the sections each with its list.
    const list = given.flatMap((entry) => (entry.settings
      ? entry.settings.map((s) => ({ section: entry.section, ...s })) : [entry]));
    return list.map((s) => ({
      name: s.name,
      key: s.key || s.name.split(".").pop(),
      section: s.section,
      kind: s.kind,
      range: s.range,
      unit: s.unit || "",
      help: s.help || s.comment || "",
      default: s.default,
    }));
  }

  // The preview's warnings for the file on a screen of this size.
  function warnings(screen) {
    const editor = api();
    if (typeof editor.warnings === "function") return editor.warnings(screen.width, screen.height);
    return editor.warnings || [];
  }

  // The gauges in the order the plugin draws them, each with its cell and
  // whether it is shown; null where the model does not say.
  const gauges = () => (typeof api().gauges === "function" ? api().gauges() : null);

  // A setting as a number. A line with nothing after its '=' leaves the
  // setting at its default, and the writer writes nothing for it.
  let defaults = null;
  function number(name) {
    const text = api().get(name);
    if (text) return Number(text);
    if (!defaults) defaults = new Map(settings().map((s) => [s.name, s.default]));
    return Number(defaults.get(name));
  }

  return {
    ready,
    settings,
    warnings,
    gauges,
    load: (text, screenHeight) => api().load(text, screenHeight),
    get: (name) => api().get(name),
    set: (name, text) => api().set(name, text),
    moveGauge: (name, cell) => api().moveGauge(name, cell),
    frame: (values) => (values ? api().frame(values) : api().frame()),
    saveText: () => api().saveText(),
    template: (screenHeight) => api().template(screenHeight),
    number,
  };
})();
