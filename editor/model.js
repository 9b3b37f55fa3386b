// The settings editor's model: the plugin's own C++ (its reader and messages,
// parameter table, writer, layout and drawing), compiled to WebAssembly in
// morvel_model.js, behind the calls the page makes. Nothing here computes a
// layout, a value or a line of the file: each call asks the plugin's code.
//
//   const module = await MorvelModel();          // from morvel_model.js
//   const model = createMorvelEditorModel(module);
//   window.morvelEditor = model;                 // the page does this
//
// Texts are 8-bit strings: a settings file's bytes as a Latin-1 string (one
// character per byte, U+0000 to U+00FF), in and out, so that every byte the
// plugin would keep comes back as it was. A character above U+00FF in a text
// given to the model is refused with a RangeError.
//
// API (every call is synchronous; the model holds one file at a time):
//
//   load(text, screenHeight = 768)  -> [{line, title, text}]
//       (text a Latin-1 string, or the file's bytes as a Uint8Array)
//       Reads the file as the plugin does at start-up on a screen that many
//       pixels high (the YRes of the game's Tarnwick.ini): the defaults, the
//       scale and height derived from the screen, the file; then the device
//       arrives and the panel is laid out. Gives every box the plugin would
//       show, in order: line is the file's line (from 1) or null, title
//       "Error", "Warning" or "Info". A text of null or undefined is no file
//       at all: the plugin writes its default template for that screen.
//       Starts a new history: nothing to undo.
//   loadTemplate(screenHeight)       -> the same, for no file (the template
//       with MorvelScale and MorvelLayoutY derived from the height exactly as
//       the plugin derives them; saveText() then gives the template).
//   messages()                       -> the boxes of the last load again.
//   checkMessages()                  -> the boxes a start-up with the file
//       saveText() gives would show now, the changes included; the model's
//       state is as it was afterwards.
//   screenHeight                     -> the height of the last load.
//   screenHeights                    -> [768, 1080, 1440, 2160], the common
//       ones; any height will do.
//
//   get(name)                        -> the value text as the plugin's writer
//       writes it ("true", "0xFF1133CC", "150.0e3"), or null for no setting
//       of that name. Names are the plugin's: "GaugeWidth", "Position.Time",
//       "Color.Time", "Window.Background". A line of the file with nothing
//       after its '=' gives "" (the writer keeps it so), though the plugin
//       holds a value for it: value(name) gives that.
//   value(name)                      -> the value the plugin holds and draws
//       with: a number for FLOAT, INTEGER and DWORD (a colour 0xAARRGGBB), true
//       or false for BOOLEAN, a string for STRING; null for no such setting.
//       An empty line's value is what the reader made of it (0 for a number,
//       the earlier value for a switch or a text), not the template's default.
//   set(name, text)                  -> null when applied, else the message
//       the reader shows for the refused value ("Invalid FLOAT value
//       found.\nParameter : ..."). Applies the text as the reader applies a
//       value it reads, to the file's line for that setting; a setting that
//       the file has no line for gets the template's line (the plugin itself
//       adds lines only for the menu's settings). A refused value changes
//       nothing and is no step of the history. Throws for an unknown name.
//   moveGauge(name, cell)            -> true. The gauge (its [Position] key:
//       "Speed", "Time", "ShiftUpLight") takes the cell; every gauge that
//       stood on it takes the cell the mover left. One step of the history.
//       Throws for an unknown gauge.
//   stepScale(up, step)              -> true when the menu would take the
//       step: "Scale" moved as the menu's Increase/Decrease moves it, step
//       an index into scaleSteps() (the menu's 1, 10 and 100 thousandths).
//   scaleSteps()                     -> [1, 10, 100]
//   placePanel(x, y)                 -> null, or the refusal: MorvelLayoutX
//       and MorvelLayoutY, the panel's top-left corner in screen pixels, as
//       one step of the history.
//   panelBox()                       -> [l, t, r, b] that the panel's
//       background covers in the test-mode frame, or null when the plugin
//       draws no panel; for grabbing the panel to drag it.
//
//   settings()                       -> [{section, settings: [{name, key,
//       kind, value, default, help, unit, range}]}] in the template's order:
//       kind "BOOLEAN", "DWORD", "FLOAT", "INTEGER" or "STRING"; value as
//       get(name); default the template's text; help the template's comment
//       for the line; unit what the plugin really reads it in (the boost
//       limits are pascals, whatever the template's comment says); range what
//       the reader accepts for the kind.
//   gauges()                         -> [{name, label, cell, visible}] in the
//       order the panel draws them.
//   cellAt(x, y)                     -> {cell, box: [l, t, r, b]} of the cell
//       whose place holds the point (screen pixels), or null; for dropping a
//       dragged gauge.
//
//   frame()                          -> the frame the plugin draws in test
//       mode (every gauge at its maximum, in any game state).
//   frame(values)                    -> the frame of a race with the sample
//       values, named as the fields of the plugin's telemetry record: speed
//       (km/h), revolutions (rpm), gear (-1 reverse, 0 neutral),
//       waterTemperature (degrees F, as the game gives it), boostPressure (Pa,
//       absolute), fromStartRaw, startOffset, toFinish, totalTrip (metres),
//       stageTime (s), steering (-1..1), throttle, brake, handBrake, clutch
//       (0..1), lockSlipRaw; gameState (1 race, the default; 8 replay). Fields
//       not given are 0. Throws for an unknown field.
//       Both give {strokes: [{from: [x, y], to: [x, y], width, colour}],
//       texts: [{text, box: [l, t, r, b], format, colour}], font: {face,
//       height, weight} or null} in the order the plugin draws them: each
//       stroke a band `width` pixels wide centred on the segment, colours
//       0xAARRGGBB numbers, format the DrawText flags (4 left, 5 centre, 6
//       right, each centred vertically). As the plugin, it draws nothing when
//       PluginEnable is false, and a race frame nothing when VisibleInRaces
//       is false, nor when the layout failed.
//   warnings(screenWidth)            -> [{line, text}]: what the layout
//       preview warns of, on a screen screenWidth (default 4/3 of the height)
//       by screenHeight pixels: a byte-order mark, GaugesPerColumn below 1,
//       a panel off the screen, the value behind "InitProc Failed.".
//
//   saveText()                       -> the file the menu's "Save Settings"
//       writes from the loaded file with the changes: every comment, blank and
//       unknown line byte for byte, only the changed values rewritten, CR LF
//       line ends. null when the plugin's save fails.
//
//   undo(), redo()                   -> true when there was a step to take
//   canUndo(), canRedo()
//       Every applied set, moveGauge and stepScale is one step (a page may
//       group several calls into one step between beginStep() and
//       endStep()). Undo replays the load and the steps before it through the
//       plugin's code, so the state after an undo is exactly the state those
//       steps gave.
'use strict';

(function (root) {
  const DefaultScreenHeight = 768;

  function createMorvelEditorModel(module) {
    const call = (answer) => JSON.parse(module.UTF8ToString(answer));

    // A text in the module's memory as its bytes, ended by a zero, for one call.
    function withText(text, use) {
      const length = text.length;
      const at = module._malloc(length + 1);
      try {
        for (let i = 0; i < length; i++) {
          const code = text.charCodeAt(i);
          if (code > 0xff) throw new RangeError(`not an 8-bit text: U+${code.toString(16)} at ${i}`);
          module.HEAPU8[at + i] = code;
        }
        module.HEAPU8[at + length] = 0;
        return use(at, length);
      } finally {
        module._free(at);
      }
    }

    // A file's bytes (a Uint8Array, as a file input reads them) as the
    // Latin-1 string of those bytes; a string is taken as it is.
    function latin1(text) {
      if (!ArrayBuffer.isView(text)) return String(text);
      const bytes = new Uint8Array(text.buffer, text.byteOffset, text.byteLength);
      let out = '';
      for (let i = 0; i < bytes.length; i += 0x8000) out += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      return out;
    }

    // What the history replays: the file loaded and the steps since.
    let loaded = { text: null, screenHeight: DefaultScreenHeight };
    let done = [];
    let undone = [];
    let grouping = null;

    function loadFile(text, screenHeight) {
      if (text === null || text === undefined) return call(module._morvel_load(0, 0, 0, screenHeight));
      return withText(String(text), (at, length) => call(module._morvel_load(at, length, 1, screenHeight)));
    }

    // The operations that change the settings, as the history keeps them.
    const operations = {
      set(name, text) {
        const answer = withText(name, (n) => withText(String(text), (t) => call(module._morvel_set(n, t))));
        if (answer === false) throw new Error(`no setting named ${name}`);
        return answer;
      },
      moveGauge(name, cell) {
        const moved = withText(name, (n) => call(module._morvel_move_gauge(n, cell | 0)));
        if (!moved) throw new Error(`no gauge named ${name}`);
        return moved;
      },
      stepScale(up, step) {
        return call(module._morvel_step_scale(up ? 1 : 0, step | 0));
      },
    };

    function record(kind, args) {
      undone = [];
      if (grouping) grouping.push({ kind, args });
      else done.push([{ kind, args }]);
    }

    function replay() {
      loadFile(loaded.text, loaded.screenHeight);
      for (const step of done) for (const { kind, args } of step) operations[kind](...args);
    }

    const model = {
      get screenHeight() {
        return loaded.screenHeight;
      },

      load(text, screenHeight = DefaultScreenHeight) {
        loaded = { text: text === null || text === undefined ? null : latin1(text), screenHeight: screenHeight | 0 };
        done = [];
        undone = [];
        grouping = null;
        return loadFile(loaded.text, loaded.screenHeight);
      },
      loadTemplate(screenHeight = DefaultScreenHeight) {
        return model.load(null, screenHeight);
      },
      messages() {
        return call(module._morvel_messages());
      },
      checkMessages() {
        const saved = model.saveText();
        if (saved === null) return null;
        const messages = loadFile(saved, loaded.screenHeight);
        replay();
        return messages;
      },
      screenHeights: [768, 1080, 1440, 2160],

      get(name) {
        return withText(name, (n) => call(module._morvel_get(n)));
      },
      value(name) {
        return withText(name, (n) => call(module._morvel_value(n)));
      },
      set(name, text) {
        const refusal = operations.set(name, text);
        if (refusal === null) record('set', [name, String(text)]);
        return refusal;
      },
      moveGauge(name, cell) {
        const moved = operations.moveGauge(name, cell);
        record('moveGauge', [name, cell | 0]);
        return moved;
      },
      stepScale(up, step) {
        const taken = operations.stepScale(up, step);
        if (taken) record('stepScale', [!!up, step | 0]);
        return taken;
      },
      scaleSteps() {
        return call(module._morvel_scale_steps());
      },
      placePanel(x, y) {
        const step = !grouping;
        if (step) model.beginStep();
        try {
          return model.set('MorvelLayoutX', String(+x)) || model.set('MorvelLayoutY', String(+y));
        } finally {
          if (step) model.endStep();
        }
      },
      panelBox() {
        const background = model.frame().strokes[0];
        if (!background) return null;
        const half = background.width / 2;
        const [x0, y] = background.from;
        const x1 = background.to[0];
        return [Math.min(x0, x1), y - half, Math.max(x0, x1), y + half];
      },

      settings() {
        return call(module._morvel_settings());
      },
      gauges() {
        return call(module._morvel_gauges());
      },
      cellAt(x, y) {
        return call(module._morvel_cell_at(+x, +y));
      },

      frame(values) {
        if (values === undefined || values === null) return call(module._morvel_frame(0));
        module._morvel_clear_telemetry();
        for (const [name, value] of Object.entries(values)) {
          const known = withText(name, (n) => module._morvel_set_telemetry(n, +value));
          if (!known) throw new Error(`no telemetry field named ${name}`);
        }
        return call(module._morvel_frame(1));
      },
      warnings(screenWidth) {
        const height = loaded.screenHeight;
        const width = screenWidth === undefined ? Math.floor((height * 4) / 3) : screenWidth | 0;
        return call(module._morvel_warnings(width, height));
      },

      saveText() {
        return call(module._morvel_save_text());
      },

      beginStep() {
        if (!grouping) grouping = [];
      },
      endStep() {
        const step = grouping;
        grouping = null;
        if (step && step.length > 0) done.push(step);
      },
      canUndo() {
        return done.length > 0;
      },
      canRedo() {
        return undone.length > 0;
      },
      undo() {
        if (done.length === 0) return false;
        undone.push(done.pop());
        replay();
        return true;
      },
      redo() {
        if (undone.length === 0) return false;
        const step = undone.pop();
        for (const { kind, args } of step) operations[kind](...args);
        done.push(step);
        return true;
      },
    };
    return model;
  }

  if (typeof module === 'object' && module.exports) module.exports = { createMorvelEditorModel };
  else root.createMorvelEditorModel = createMorvelEditorModel;
})(typeof globalThis !== 'undefined' ? globalThis : this);
