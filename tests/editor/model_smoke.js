// The editor's model as the page uses it (editor/model.js over the
// WebAssembly build), on the golden files and on what a player does: change a
// value, have one refused, move a gauge, undo, save.
//   node model_smoke.js MORVEL_MODEL.JS
'use strict';
const assert = require('assert/strict');
const fs = require('fs');
const path = require('path');

const root = path.join(__dirname, '..', '..');
const MorvelModel = require(path.resolve(process.argv[2]));
const { createMorvelEditorModel } = require(path.join(root, 'editor', 'model.js'));

const golden = (name) => fs.readFileSync(path.join(root, 'tests', 'data', 'config', name), 'latin1');
const withCrLf = (text) => text.replace(/\n/g, '\r\n');

const checks = [];
const check = (name, body) => checks.push({ name, body });

check('the template for 768 lines is the plugin\'s default file, CR LF', (model) => {
  assert.deepEqual(model.loadTemplate(768), []);
  assert.equal(model.saveText(), withCrLf(golden('default_768.cfg')));
  assert.equal(model.get('MorvelScale'), '1.0');
  assert.equal(model.get('MorvelLayoutY'), '580.0');
});

check('the template derives scale and height from the screen', (model) => {
  model.loadTemplate(1080);
  assert.equal(model.get('MorvelScale'), '1.40625');
  assert.equal(model.get('MorvelLayoutY'), '815.625');
  assert.ok(model.saveText().includes('\r\n    MorvelScale         = 1.40625          ; Morvel is scaled'));
});

check('a hand-edited file: its boxes with their lines, and the menu\'s save', (model) => {
  const messages = model.load(golden('handedit.cfg'), 768);
  assert.deepEqual(messages.slice(0, 2), [
    { line: 9, title: 'Error', text: 'Parameter "UnknownKey" is not found.' },
    { line: 10, title: 'Error', text: 'Parameter Name is not found.' },
  ]);
  assert.equal(messages.length, 7);
  assert.equal(model.set('MorvelLayoutX', '42.5'), null);
  assert.equal(model.saveText(), withCrLf(golden('handedit_saved.cfg')));
});

check('a refused value gives the reader\'s message and changes nothing', (model) => {
  model.loadTemplate(768);
  const before = model.saveText();
  assert.equal(model.set('GaugeWidth', '1.5x'),
    'Invalid FLOAT value found.\nParameter : GaugeWidth          \nValue : "1.5x"');
  assert.equal(model.get('GaugeWidth'), '16.0');
  assert.equal(model.saveText(), before);
  assert.equal(model.canUndo(), false);
  assert.throws(() => model.set('NoSuchSetting', '1'), /no setting named NoSuchSetting/);
});

check('values take the writer\'s form; names in two sections carry theirs', (model) => {
  model.loadTemplate(768);
  assert.equal(model.set('Color.Time', 'ff00ff80'), null);
  assert.equal(model.get('Color.Time'), '0xFF00FF80');
  assert.equal(model.get('Position.Time'), '8');
  assert.equal(model.set('MaxBoostPressure', '2e5'), null);
  assert.equal(model.get('MaxBoostPressure'), '2.0e5');
  assert.equal(model.set('UseMilePerHour', 'Yes'), null);
  assert.equal(model.get('UseMilePerHour'), 'true');
});

check('a line with nothing after its = keeps its text, and the plugin its value', (model) => {
  model.load('[Dimension]\n    MorvelLayoutX       =\n[Misc]\n    FontName            =\n', 768);
  assert.equal(model.get('MorvelLayoutX'), '');
  assert.equal(model.value('MorvelLayoutX'), 0);
  assert.equal(model.value('FontName'), 'Arial');
  assert.equal(model.value('Color.Background'), 0x44000000);
  assert.equal(model.value('VisibleInRaces'), true);
  assert.equal(model.value('NoSuchSetting'), null);
});

check('a setting the file lacks gets its line, in its section', (model) => {
  model.load('[Dimension]\n    GaugeLength         = 100.0\n; the end\n', 768);
  assert.equal(model.set('GaugeWidth', '12.0'), null);
  const lines = model.saveText().split('\r\n');
  assert.deepEqual(lines.slice(0, 3), ['[Dimension]', '    GaugeLength         = 100.0', '    GaugeWidth          = 12.0         ; ']);
});

check('a gauge dropped on a cell swaps with the one there; undo and redo', (model) => {
  model.loadTemplate(768);
  const original = model.saveText();
  model.moveGauge('Speed', 0);
  assert.equal(model.get('Speed'), '0');
  assert.equal(model.get('Position.ShiftUpLight'), '9');
  model.set('GaugeWidth', '20.0');
  assert.equal(model.undo(), true);
  assert.equal(model.get('GaugeWidth'), '16.0');
  assert.equal(model.get('Speed'), '0');
  assert.equal(model.undo(), true);
  assert.equal(model.saveText(), original);
  assert.equal(model.undo(), false);
  assert.equal(model.redo(), true);
  assert.equal(model.get('Position.ShiftUpLight'), '9');
});

check('the panel is placed as one step and grabbed where the plugin draws it', (model) => {
  model.loadTemplate(768);
  assert.equal(model.placePanel(100.5, 200), null);
  assert.equal(model.get('MorvelLayoutX'), '100.5');
  assert.deepEqual(model.panelBox(), [100.5, 200, 470.5, 376]);
  assert.equal(model.undo(), true);
  assert.deepEqual([model.get('MorvelLayoutX'), model.get('MorvelLayoutY')], ['30.0', '580.0']);
  assert.equal(model.stepScale(true, 2), true);
  assert.equal(model.get('MorvelScale'), '1.1');
});

check('the start-up messages of the changed file, the changes kept', (model) => {
  model.load(golden('handedit.cfg'), 768);
  assert.equal(model.set('MaxSpeed', '250'), null);
  const messages = model.checkMessages();
  assert.equal(messages.length, 5);
  assert.ok(!messages.some((m) => m.line === 14), JSON.stringify(messages));
  assert.equal(model.get('MaxSpeed'), '250.0');
  assert.equal(model.canUndo(), true);
});

check('the test-mode frame is the layout of the defaults', (model) => {
  model.loadTemplate(768);
  const frame = model.frame();
  // The background runs across both columns through the panel's middle.
  assert.deepEqual(frame.strokes[0], { from: [30, 668], to: [400, 668], width: 176, colour: 0x44000000 });
  assert.deepEqual(frame.font, { face: 'Arial', height: 17, weight: 700 });
  assert.ok(frame.texts.some((t) => t.text === '8000 rpm'), JSON.stringify(frame.texts));
  const cell = model.cellAt(frame.strokes[0].from[0] + 15, 598);
  assert.equal(cell.cell, 0);
});

check('a race frame shows the sample values as the plugin converts them', (model) => {
  model.loadTemplate(768);
  const frame = model.frame({ boostPressure: 151325, gear: -1, steering: -0.25, speed: 100 });
  const texts = frame.texts.map((t) => t.text);
  assert.ok(texts.includes('  50 kPa'), texts.join('|'));
  assert.ok(texts.includes('R'), texts.join('|'));
  assert.ok(texts.includes('L') && texts.includes(' 25 % '), texts.join('|'));
  assert.throws(() => model.frame({ wheelSpeed: 1 }), /no telemetry field/);
});

check('warnings come from the plugin\'s own state', (model) => {
  model.load('\xef\xbb\xbf;\n[Gauge]\n    GaugesPerColumn     = 0\n[Dimension]\n    GaugeWidth          = 0.0\n', 768);
  const warnings = model.warnings().map((w) => `${w.line}: ${w.text}`);
  assert.ok(warnings[0].startsWith('1: the file begins with a UTF-8 byte-order mark'), warnings.join('\n'));
  assert.ok(warnings.some((w) => w.startsWith('3: GaugesPerColumn is 0')), warnings.join('\n'));
  assert.ok(warnings.some((w) => w.includes("the gauges' width comes to 0") && w.includes('(line 5)')),
    warnings.join('\n'));
  assert.ok(model.messages().some((m) => m.text === 'InitProc Failed.'));
});

check('8-bit bytes come back as they were', (model) => {
  const text = '; caf\xe9 \x01\xff\n[Misc]\n    FontName            = Caf\xe9 Sans\n';
  model.load(text, 768);
  assert.equal(model.get('FontName'), 'Caf\xe9 Sans');
  assert.ok(model.saveText().startsWith('; caf\xe9 \x01\xff\r\n'));
  assert.throws(() => model.load('\u20ac', 768), RangeError);
  model.load(Buffer.from(text, 'latin1'), 768);
  assert.equal(model.get('FontName'), 'Caf\xe9 Sans');
});

MorvelModel().then((module) => {
  const model = createMorvelEditorModel(module);
  let failed = 0;
  for (const { name, body } of checks) {
    try {
      body(model);
      console.log(`ok: ${name}`);
    } catch (error) {
      failed += 1;
      console.log(`FAILED: ${name}\n${error.stack}`);
    }
  }
  console.log(`${checks.length - failed} of ${checks.length} passed`);
  process.exit(failed === 0 ? 0 : 1);
});
