// The messages the plugin would show at start-up, in order, each with the
// line of the file it comes from, and the warnings about what the plugin
// passes over in silence.
"use strict";
window.MorvelPage = window.MorvelPage || {};

MorvelPage.messages = (() => {
  const lineText = (line) => (line > 0 ? `line ${line}` : "the whole file");

  function item(entry) {
    const li = document.createElement("li");
    const where = document.createElement("span");
    where.className = "line";
    where.textContent = `${lineText(entry.line)}: `;
    li.append(where);
    if (entry.title) {
      const title = document.createElement("span");
      title.className = `title-${entry.title}`;
      title.textContent = `${entry.title} `;
      li.append(title);
    }
    const text = document.createElement("span");
    text.className = "text";
    // Message boxes break lines where the text has a line feed.
    text.textContent = `"${entry.text}"`;
    text.style.whiteSpace = "pre-wrap";
    li.append(text);
    return li;
  }

  function show(list, entries, none) {
    list.replaceChildren(...entries.map(item));
    if (!entries.length) {
      const li = document.createElement("li");
      li.className = "none";
      li.textContent = none;
      list.append(li);
    }
  }

  return {
    showMessages: (list, entries) => show(list, entries, "None: the plugin starts without a message."),
    showWarnings: (list, entries) => show(list, entries.map((w) => (typeof w === "string" ? { text: w } : w)), "None."),
  };
})();
