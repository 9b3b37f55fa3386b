// The page: wires the file controls, the messages, the picture and the form
// to the model, and redraws the plugin's frame after every change.
"use strict";
window.MorvelPage = window.MorvelPage || {};

(() => {
  const $ = (id) => document.getElementById(id);
  const page = MorvelPage;
  const state = {
    history: null, form: null, scale: null, fileName: "MorvelPlugin.cfg",
    font: null, pending: false, overlay: null, drawn: null,
  };
  page.state = state;

  // The game's screen: width and height in pixels.
  function screen() {
    const choice = $("screen").value;
    if (choice === "own") {
      const clamp = (v) => Math.max(1, Math.min(16384, Math.round(Number(v) || 1)));
      return { width: clamp($("own-width").value), height: clamp($("own-height").value) };
    }
    const [width, height] = choice.split("x").map(Number);
    return { width, height };
  }

  const samplesShown = () => document.querySelector("input[name=show]:checked").value === "samples";

  function frame() {
    return page.model.frame(samplesShown() ? page.samples.values : null);
  }

  function drawNow() {
    state.pending = false;
    const shown = frame();
    // The font the plugin asks D3DX for; none when the plugin draws nothing.
    const font = page.fonts.sized(state.font, shown.font ? shown.font.height : 0);
    page.frameCanvas.draw($("canvas"), shown, screen(), font);
    state.drawn = shown;
    $("draw-note").textContent = shown.strokes.length ? "" : nothingDrawn();
    if (state.overlay) state.overlay();
  }

  // Why the plugin draws no panel, in the player's words.
  function nothingDrawn() {
    if (page.model.get("PluginEnable") === "false") return "PluginEnable is false: the plugin draws nothing.";
    if (samplesShown() && page.model.get("VisibleInRaces") === "false") {
      return "VisibleInRaces is false: the plugin draws nothing in a race (test mode shows the panel).";
    }
    return "The plugin draws no panel with these settings: its layout failed (see the messages and warnings).";
  }

  // Redraws at the display's next frame: pointer moves come faster than the
  // screen shows them.
  function redraw(overlay) {
    state.overlay = overlay || null;
    if (state.pending) return;
    state.pending = true;
    requestAnimationFrame(drawNow);
  }

  // The face the plugin asks D3DX for, as the frame gives it (already cut to
  // what D3DX keeps), else the setting.
  function showFont() {
    const asked = frame().font;
    state.font = page.fonts.choose(asked && asked.face !== undefined ? asked.face : page.model.get("FontName"));
    $("font-note").textContent = state.font.note;
  }

  // The boxes of a start-up with the file as it was opened; after changes,
  // also those of a start-up with the file a save writes; and the preview's
  // warnings about it.
  function showMessages() {
    page.messages.showMessages($("messages"), state.history.messages);
    const changed = state.history.canUndo();
    $("saved-messages-part").hidden = !changed;
    if (changed) page.messages.showMessages($("saved-messages"), page.model.checkMessages());
    page.messages.showWarnings($("warnings"), page.model.warnings(screen()));
  }

  // Everything that follows from the model after any change.
  function changed() {
    showFont();
    state.form.refresh();
    state.scale.refresh();
    showMessages();
    $("undo").disabled = !state.history.canUndo();
    $("redo").disabled = !state.history.canRedo();
    redraw();
  }

  function say(text) { $("status").textContent = text; }

  // Opens a settings file's text, or with null the file the plugin writes
  // when it finds none (also the way in for tests and scripts).
  function openText(text, name) {
    state.fileName = name || "MorvelPlugin.cfg";
    $("file-name").textContent = name || "the default file";
    // The form marks what differs from the file as opened: nothing yet.
    state.form.forget();
    state.history.open(text, screen().height);
    state.form.remember();
    showPanel();
  }

  // Scrolls the picture so that the panel is in view.
  function showPanel() {
    const box = page.cells.panelBox();
    if (!box) return;
    const view = $("view");
    const canvas = $("canvas");
    canvas.width = screen().width;
    canvas.height = screen().height;
    const ratio = canvas.getBoundingClientRect().height / canvas.height || 1;
    view.scrollTop = Math.max(0, box.top * ratio - 40);
    view.scrollLeft = Math.max(0, box.left * ratio - 40);
  }

  async function openFile(file) {
    try {
      openText(await page.files.read(file), file.name);
      say(`Opened ${file.name}: read as the plugin reads it at start-up on a screen ${screen().height} pixels high.`);
    } catch (error) {
      say(`Could not read ${file.name}: ${error.message}`);
    }
  }

  function startFromTemplate() {
    const { height } = screen();
    openText(null, null);
    say(`Started from the default file the plugin writes for a screen ${height} pixels high.`);
  }

  function save() {
    page.files.download(page.model.saveText(), "MorvelPlugin.cfg");
    say(`Saved as MorvelPlugin.cfg: put it in the game's Plugins folder${state.fileName !== "MorvelPlugin.cfg" ? ` (it was opened as ${state.fileName})` : ""}.`);
  }

  function screenChanged() {
    $("own-size").hidden = $("screen").value !== "own";
    state.history.useScreenHeight(screen().height);
  }

  function moveByKeyboard() {
    const cell = Math.round(Number($("move-cell").value));
    if (!Number.isFinite(cell) || cell < 0) { say("A cell is 0 or more."); return; }
    state.history.apply({ kind: "move", name: $("move-gauge").value, cell });
    say(`${$("move-gauge").value} moved to cell ${cell}.`);
    changed();
  }

  function wire() {
    $("open-file").addEventListener("change", () => {
      const file = $("open-file").files[0];
      if (file) openFile(file);
      $("open-file").value = "";
    });
    // The file picker's label is its button: Enter and Space open it.
    const picker = document.querySelector("label[for=open-file]");
    picker.tabIndex = 0;
    picker.setAttribute("role", "button");
    picker.addEventListener("keydown", (event) => {
      if (event.key === "Enter" || event.key === " ") { event.preventDefault(); $("open-file").click(); }
    });
    page.files.acceptDrops(document.body, openFile);
    $("start-template").addEventListener("click", startFromTemplate);
    $("save").addEventListener("click", save);
    $("undo").addEventListener("click", () => state.history.undo());
    $("redo").addEventListener("click", () => state.history.redo());
    $("screen").addEventListener("change", screenChanged);
    $("own-width").addEventListener("change", screenChanged);
    $("own-height").addEventListener("change", screenChanged);
    $("fit").addEventListener("change", () => $("view").classList.toggle("fit", $("fit").checked));
    for (const radio of document.querySelectorAll("input[name=show]")) {
      radio.addEventListener("change", () => { $("samples").hidden = radio.value !== "samples" || !radio.checked; redraw(); });
    }
    $("move-button").addEventListener("click", moveByKeyboard);
    document.addEventListener("keydown", (event) => {
      const inText = event.target.matches("input[type=text], input[type=number], textarea");
      if (!(event.ctrlKey || event.metaKey) || inText) return;
      const key = event.key.toLowerCase();
      if (key === "z" && !event.shiftKey) { event.preventDefault(); state.history.undo(); }
      else if (key === "y" || (key === "z" && event.shiftKey)) { event.preventDefault(); state.history.redo(); }
      else if (key === "s") { event.preventDefault(); save(); }
    });
  }

  async function start() {
    await page.model.ready();
    state.history = new page.History(page.model);
    state.form = new page.SettingsForm($("settings-form"), state.history, (refusal) => { if (!refusal) changed(); });
    state.form.build(page.model.settings());
    state.scale = new page.ScaleControl($("scale"), $("scale-value"), $("scale-step"), state.history, changed);
    state.history.onChange(() => changed());
    new page.Drag($("canvas"), state.history, { redraw, changed });
    page.samples.build($("sample-sliders"), () => redraw());
    for (const { name } of page.model.gauges()) {
      const option = document.createElement("option");
      option.value = option.textContent = name;
      $("move-gauge").append(option);
    }
    wire();
    await page.fonts.loadEmbedded();
    startFromTemplate();
    say("");
    document.body.dataset.ready = "true";
  }

  page.openText = openText;
  page.drawNow = drawNow;
  page.screen = screen;
  start().catch((error) => {
    document.getElementById("status").textContent = `The editor could not start: ${error.message}`;
    throw error;
  });
})();
