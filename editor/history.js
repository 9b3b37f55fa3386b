// Undo and redo, over the model's own history: each change the player makes
// (a value, a gauge moved, the panel dragged, the scale stepped) is one step
// of it, however many calls it takes. The page keeps the steps too, only to
// read the same file again for another screen height with the same changes.
"use strict";
window.MorvelPage = window.MorvelPage || {};

MorvelPage.History = class {
  constructor(model) {
    this.model = model;
    this.opened = null;  // {text (null for the template), screenHeight}
    this.messages = [];
    this.done = [];
    this.undone = [];
    this.listeners = [];
  }

  onChange(listener) { this.listeners.push(listener); }

  changed() { for (const listener of this.listeners) listener(this); }

  // Reads a file as the plugin does at start-up (text null: the plugin finds
  // none and writes its template); forgets earlier changes.
  open(text, screenHeight) {
    this.opened = { text, screenHeight };
    this.done = [];
    this.undone = [];
    this.messages = text === null ? this.model.loadTemplate(screenHeight) : this.model.load(text, screenHeight);
    this.changed();
    return this.messages;
  }

  // The game's screen height decides the defaults of MorvelScale and
  // MorvelLayoutY that the file is read over: the file is read again for
  // it, and the changes made since are made again.
  useScreenHeight(screenHeight) {
    if (!this.opened) return;
    const done = this.done;
    this.open(this.opened.text, screenHeight);
    for (const change of done) this.apply(change);
  }

  // Makes a change as one step. A change the plugin refuses changes nothing
  // and is no step; its refusal text is returned.
  apply(change) {
    this.model.beginStep();
    let refusal;
    try {
      refusal = this.perform(change);
    } finally {
      this.model.endStep();
    }
    if (refusal) {
      // A group may have made some of its changes before the refused one.
      if (change.kind === "group" && this.model.canUndo()) this.model.undo();
      return refusal;
    }
    this.done.push(change);
    this.undone = [];
    this.changed();
    return null;
  }

  // A change made live while a drag goes on, between begin() and end():
  // the model takes all of it as one step.
  begin() { this.model.beginStep(); }

  end(change) {
    this.model.endStep();
    if (change) {
      this.done.push(change);
      this.undone = [];
    }
    this.changed();
  }

  undo() {
    if (!this.model.undo()) return;
    this.undone.push(this.done.pop());
    this.changed();
  }

  redo() {
    if (!this.model.redo()) return;
    this.done.push(this.undone.pop());
    this.changed();
  }

  canUndo() { return this.model.canUndo(); }
  canRedo() { return this.model.canRedo(); }

  perform(change) {
    switch (change.kind) {
      case "set": return this.model.set(change.name, change.text);
      case "move": this.model.moveGauge(change.name, change.cell); return null;
      case "scale": this.model.stepScale(change.up, change.stepIndex); return null;
      case "place": return this.model.placePanel(change.x, change.y);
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
