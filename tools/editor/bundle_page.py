#!/usr/bin/env python3
"""Puts the settings editor together as one HTML file that works from disk.

bundle_page.py --template PAGE.html --styles PAGE.css --font FAMILY=FILE.ttf...
               --version VERSION --out OUT.html SCRIPT.js...

The page's scripts (the model's Emscripten output first, then the page's own
modules in order) and its styles go inline into the template, and each font is
embedded as a data URL: cut to the Latin-1 characters the plugin's 8-bit texts
can hold and compressed as WOFF2 when fontTools is there, whole otherwise.
Browsers load nothing else from a page opened as a file, so this is the one
build step besides Emscripten; the page's code stays as it is written.
"""
import argparse
import base64
import io
import logging
import os
import sys


def font_data(path):
    """The font as WOFF2 of its Latin-1 characters, or the whole TTF."""
    try:
        from fontTools import subset
        from fontTools.ttLib import TTFont
    except ImportError:
        with open(path, "rb") as f:
            return "font/ttf", f.read()
    # The subsetter says of each table it drops that it dropped it.
    logging.getLogger("fontTools").setLevel(logging.ERROR)
    options = subset.Options()
    options.flavor = "woff2"
    options.hinting = False
    options.name_IDs = ["*"]  # the copyright and licence stay with the font
    options.name_languages = ["*"]
    font = TTFont(path, recalcTimestamp=False)  # the same bytes from every build
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=range(0x20, 0x100))
    subsetter.subset(font)
    out = io.BytesIO()
    font.flavor = "woff2"
    font.save(out, reorderTables=False)
    return "font/woff2", out.getvalue()


def font_faces(fonts):
    rules = []
    for entry in fonts:
        family, _, path = entry.partition("=")
        kind, data = font_data(path)
        rules.append(f'@font-face {{ font-family: "{family}"; font-weight: 700; font-style: normal; '
                     f'src: url(data:{kind};base64,{base64.b64encode(data).decode()}); }}')
    return "\n".join(rules)


def script_text(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    # Inside an inline script, "</script" would end it.
    return text.replace("</script", "<\\/script")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--template", required=True)
    parser.add_argument("--styles", required=True)
    parser.add_argument("--font", action="append", default=[])
    parser.add_argument("--version", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("scripts", nargs="+")
    args = parser.parse_args()

    with open(args.template, encoding="utf-8") as f:
        page = f.read()
    with open(args.styles, encoding="utf-8") as f:
        styles = f.read()
    styles = font_faces(args.font) + "\n" + styles
    scripts = "\n".join(f"// {os.path.basename(name)}\n{script_text(name)}" for name in args.scripts)
    for mark in ("/*@@STYLES@@*/", "/*@@SCRIPTS@@*/", "@@VERSION@@"):
        if page.count(mark) != 1:
            sys.exit(f"bundle_page: the template must hold {mark} once")
    page = page.replace("/*@@STYLES@@*/", styles).replace("@@VERSION@@", args.version)
    page = page.replace("/*@@SCRIPTS@@*/", scripts)
    with open(args.out, "w", encoding="utf-8", newline="\n") as f:
        f.write(page)


if __name__ == "__main__":
    main()
