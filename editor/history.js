// Undo and redo. The file as opened and the changes made since are kept; an
// undo loads the file again and replays the changes before it, so that the
// model (and the file a save writes) is exactly what those changes alone give,
// with the untouched lines as they were read.
"use strict";
window.MorvelPage = window.MorvelPage || {};

MorvelPage.History = class {
  constructor(model) {
    this.model = model;
    this.opened = null;  // {text, screenHeight}
    this.messages = [];
    this.done = [];
    this.undone = [];
    this.listeners = [];
  }

  onChange(listener) { this.listeners.push(listener); }

  changed() { for (const listener of this.listeners) listener(this); }

  // Reads a file as the plugin does at start-up; forgets earlier changes.
  open(text, screenHeight) {
    this.opened = { text, screenHeight };
    this.done = [];
    this.undone = [];
    this.messages = this.model.load(text, screenHeight);
    this.changed();
    return this.messages;
  }

  // The game's screen height decides the defaults of MorvelScale and
  // MorvelLayoutY that the file is read over: the file is read again for it.
  useScreenHeight(screenHeight) {
    if (!this.opened) return;
    this.opened.screenHeight = screenHeight;
    this.replay();
  }

  // Applies a change (a set, a gauge move, or a group of them made by one
  // gesture) and keeps it for undo. A change the plugin refuses changes
  // nothing and is not kept; its refusal text is returned.
  apply(change) {
    const refusal = this.perform(change);
    if (refusal) {
      // A group may have made some of its changes before the refused one.
      if (change.kind === "group") this.replay();
      return refusal;
    }
    this.done.push(change);
    this.undone = [];
    this.changed();
    return null;
  }

  // A change already made on the model, live, while a drag went on.
  record(change) {
    this.done.push(change);
    this.undone = [];
    this.changed();
  }

  undo() {
    if (!this.done.length) return;
    this.undone.push(this.done.pop());
    this.replay();
  }

  redo() {
    if (!this.undone.length) return;
    const change = this.undone.pop();
    this.perform(change);
    this.done.push(change);
    this.changed();
  }

  canUndo() { return this.done.length > 0; }
  canRedo() { return this.undone.length > 0; }

  replay() {
    this.messages = this.model.load(this.opened.text, this.opened.screenHeight);
    for (const change of this.done) this.perform(change);
    this.changed();
  }

  perform(change) {
    switch (change.kind) {
      case "set": return this.model.set(change.name, change.text);
      case "move": this.model.moveGauge(change.name, change.cell); return null;
      case "group": {
        for (const part of change.changes) {
          const refusal = this.perform(part);
          if (refusal) return refusal;
        }
        return null;
      }
      default: throw new Error(`unknown change ${change.kind}`);
    }
  }
};
