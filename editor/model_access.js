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
    const list = typeof api().settings === "function" ? api().settings() : api().settings;
    return list.map((s) => ({
      name: s.name,
      key: s.key || s.name.split(".").pop(),
      section: s.section,
      kind: s.kind,
      range: s.range,
      unit: s.unit || "",
      help: s.help || s.comment || "",
    }));
  }

  function warnings() {
    const editor = api();
    if (typeof editor.warnings === "function") return editor.warnings();
    return editor.warnings || [];
  }

  return {
    ready,
    settings,
    warnings,
    load: (text, screenHeight) => api().load(text, screenHeight),
    get: (name) => api().get(name),
    set: (name, text) => api().set(name, text),
    moveGauge: (name, cell) => api().moveGauge(name, cell),
    frame: (values) => (values ? api().frame(values) : api().frame()),
    saveText: () => api().saveText(),
    template: (screenHeight) => api().template(screenHeight),
    number: (name) => Number(api().get(name)),
  };
})();
