// The page's one way to the plugin's code: window.morvelEditor, the model's
// bindings (editor/model.js) over the plugin's C++ compiled to WebAssembly
// (MorvelModel). Everything the page shows and saves comes through here.
"use strict";
window.MorvelPage = window.MorvelPage || {};

MorvelPage.model = (() => {
  // The WebAssembly is compiled when the page opens; the model is ready once
  // it has been handed to the bindings.
  async function ready() {
    if (!window.morvelEditor) {
      window.morvelEditor = createMorvelEditorModel(await MorvelModel());
    }
    return window.morvelEditor;
  }

  const api = () => window.morvelEditor;

  // The settings in the order of the default file, each with its section,
  // kind, range, unit, default and the template's comment.
  function settings() {
    return api().settings().flatMap((section) =>
      section.settings.map((s) => ({ ...s, section: section.section })));
  }

  // A setting as the number the plugin holds (a line with nothing after its
  // '=' writes nothing, yet the plugin holds a value for it).
  const number = (name) => Number(api().value(name));

  return {
    ready,
    settings,
    number,
    load: (text, screenHeight) => api().load(text, screenHeight),
    loadTemplate: (screenHeight) => api().loadTemplate(screenHeight),
    get: (name) => api().get(name),
    set: (name, text) => api().set(name, text),
    moveGauge: (name, cell) => api().moveGauge(name, cell),
    stepScale: (up, stepIndex) => api().stepScale(up, stepIndex),
    scaleSteps: () => api().scaleSteps(),
    placePanel: (x, y) => api().placePanel(x, y),
    panelBox: () => api().panelBox(),
    checkMessages: () => api().checkMessages(),
    gauges: () => api().gauges(),
    cellAt: (x, y) => api().cellAt(x, y),
    frame: (values) => (values ? api().frame(values) : api().frame()),
    warnings: (screen) => api().warnings(screen.width),
    saveText: () => api().saveText(),
    beginStep: () => api().beginStep(),
    endStep: () => api().endStep(),
    undo: () => api().undo(),
    redo: () => api().redo(),
    canUndo: () => api().canUndo(),
    canRedo: () => api().canRedo(),
  };
})();
