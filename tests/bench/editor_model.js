// The editor's model in node: how long a load and a test-mode frame take for
// the default file and for a file of 10,000 lines, and how large the model's
// one JavaScript file is. A benchmark, not a test: it prints what it measured.
//   node editor_model.js MORVEL_MODEL.JS [--quick]
'use strict';
const fs = require('fs');
const path = require('path');

const modelPath = path.resolve(process.argv[2]);
const quick = process.argv.includes('--quick');
const MorvelModel = require(modelPath);
const { createMorvelEditorModel } = require(path.join(__dirname, '..', '..', 'editor', 'model.js'));

// The template with every parameter line repeated: a hand-kept file that grew.
function longFile(model, lines) {
  model.loadTemplate(1080);
  const template = model.saveText().split('\r\n');
  const out = [];
  while (out.length < lines) out.push(...template);
  return out.slice(0, lines).join('\r\n') + '\r\n';
}

function measure(name, runs, body) {
  body();  // the first run compiles what it calls
  const start = process.hrtime.bigint();
  for (let i = 0; i < runs; i++) body();
  const perRun = Number(process.hrtime.bigint() - start) / 1e6 / runs;
  console.log(`${name}: ${perRun.toFixed(3)} ms per run (${runs} runs)`);
}

MorvelModel().then((module) => {
  const model = createMorvelEditorModel(module);
  const size = fs.statSync(modelPath).size;
  console.log(`morvel_model.js: ${size} bytes (${(size / 1024).toFixed(1)} KiB), the WebAssembly inside`);

  const defaultFile = (model.loadTemplate(1080), model.saveText());
  const tenThousand = longFile(model, 10000);
  measure('default file: load + frame', quick ? 3 : 200, () => {
    model.load(defaultFile, 1080);
    model.frame();
  });
  measure('10,000 lines: load + frame', quick ? 1 : 20, () => {
    model.load(tenThousand, 1080);
    model.frame();
  });
  model.load(defaultFile, 1080);
  measure('a gauge moved and the frame drawn again', quick ? 3 : 200, () => {
    model.moveGauge('Speed', 0);
    model.frame();
  });
});
