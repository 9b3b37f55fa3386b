// Runs the model agreement's script (tests/editor/agreement_script.txt) on
// the WebAssembly build of the editor's model, for each file named, and
// prints what tests/editor/model_dump.cpp prints from the native build.
//   node model_dump.js MORVEL_MODEL.JS SCRIPT FILE...
'use strict';
const fs = require('fs');
const path = require('path');

const [modelPath, scriptPath, ...files] = process.argv.slice(2);
const MorvelModel = require(path.resolve(modelPath));

// A text of 8-bit bytes (a Latin-1 string) in the module's memory, ended by a
// zero; freed after the call.
function withBytes(module, bytes, call) {
  const at = module._malloc(bytes.length + 1);
  module.HEAPU8.set(bytes, at);
  module.HEAPU8[at + bytes.length] = 0;
  try {
    return call(at);
  } finally {
    module._free(at);
  }
}

function latin1(text) {
  return Buffer.from(text, 'latin1');
}

function words(line, most) {
  const parts = line.split(' ');
  const head = [];
  while (head.length + 1 < most && parts.length > 0) {
    const word = parts.shift();
    if (word !== '') head.push(word);
  }
  const rest = parts.join(' ').replace(/^ +/, '');
  if (rest !== '') head.push(rest);
  return head;
}

function run(m, line, file) {
  const w = words(line, 3);
  const text = (at) => m.UTF8ToString(at);
  const named = (name, call) => withBytes(m, latin1(name), call);
  switch (w[0]) {
    case 'load': return withBytes(m, file, (at) => text(m._morvel_load(at, file.length, 1, +w[1])));
    case 'template': return text(m._morvel_load(0, 0, 0, +w[1]));
    case 'messages': return text(m._morvel_messages());
    case 'settings': return text(m._morvel_settings());
    case 'gauges': return text(m._morvel_gauges());
    case 'frame': return text(m._morvel_frame(0));
    case 'race': return text(m._morvel_frame(1));
    case 'warnings': return text(m._morvel_warnings(+w[1], +w[2]));
    case 'save': return text(m._morvel_save_text());
    case 'get': return named(w[1], (at) => text(m._morvel_get(at)));
    case 'value': return named(w[1], (at) => text(m._morvel_value(at)));
    case 'set':
      return named(w[1], (at) => withBytes(m, latin1(w[2] || ''), (value) => text(m._morvel_set(at, value))));
    case 'move': return named(w[1], (at) => text(m._morvel_move_gauge(at, +w[2])));
    case 'scale': return text(m._morvel_step_scale(w[1] === 'up' ? 1 : 0, +w[2]));
    case 'clear': m._morvel_clear_telemetry(); return '';
    case 'telemetry': return String(named(w[1], (at) => m._morvel_set_telemetry(at, parseFloat(w[2]))));
    default: return 'unknown call';
  }
}

MorvelModel().then((m) => {
  const script = fs.readFileSync(scriptPath, 'latin1').split('\n').filter((l) => l !== '' && l[0] !== '#');
  const out = [];
  for (const name of files) {
    const file = fs.readFileSync(name);
    out.push(`file ${name}`);
    for (const line of script) out.push(`${line}\t${run(m, line, file)}`);
  }
  process.stdout.write(out.join('\n') + '\n');
});
