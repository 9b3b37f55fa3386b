// Opening a settings file (the file picker or a drop) and saving one (a
// download). The plugin's files are 8-bit text: bytes pass as a Latin-1
// string, one character per byte, both ways.
"use strict";
window.MorvelPage = window.MorvelPage || {};

MorvelPage.files = (() => {
  function bytesToText(bytes) {
    let text = "";
    const chunk = 0x8000;
    for (let at = 0; at < bytes.length; at += chunk) {
      text += String.fromCharCode.apply(null, bytes.subarray(at, at + chunk));
    }
    return text;
  }

  function textToBytes(text) {
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i) & 255;
    return bytes;
  }

  async function read(file) {
    return bytesToText(new Uint8Array(await file.arrayBuffer()));
  }

  function download(text, name) {
    const url = URL.createObjectURL(new Blob([textToBytes(text)], { type: "application/octet-stream" }));
    const link = document.createElement("a");
    link.href = url;
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  // A file dropped anywhere on the page is opened.
  function acceptDrops(target, onFile) {
    const dragging = (on) => target.classList.toggle("dropping", on);
    target.addEventListener("dragover", (event) => {
      if (![...event.dataTransfer.types].includes("Files")) return;
      event.preventDefault();
      event.dataTransfer.dropEffect = "copy";
      dragging(true);
    });
    target.addEventListener("dragleave", (event) => { if (event.target === target) dragging(false); });
    target.addEventListener("drop", (event) => {
      dragging(false);
      if (!event.dataTransfer.files.length) return;
      event.preventDefault();
      onFile(event.dataTransfer.files[0]);
    });
  }

  return { read, download, acceptDrops, bytesToText, textToBytes };
})();
