#!/usr/bin/env python3
"""naming_style.py ROOT: the names declared in src/ and tools/ keep one style.

- Constants (const and constexpr at namespace or class scope, static tables,
  and a function's own constants) are written in upper camel case, without a
  `k` prefix: `RenderContextOffset`, `LoggedEntryBytes`.
- Enumerators are written in upper camel case too, without a `k` prefix, and
  a scoped enum's without its name in front (`ConfigResult::Ok`). The
  kinds of a configuration file's line (`ParamKind`: COMMENT, SECTION, ...) are
  the file format's own names and keep their capitals; no other enum has any.
- The fields of one struct or class share one style: all lower camel case
  (`stageTime`), or all upper camel case where the struct holds the settings
  under their names in the file, or all with a trailing underscore for a
  class's private state.

Prints one line per name against the style, and exits 1 when there is one.
`--list` prints every constant and enumerator found, with its file and line.
"""
import os
import re
import sys

ROOTS = ("src", "tools")
SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cpp", ".cc", ".inc")

# The one enum whose enumerators keep the file format's capitals.
CAPITALS_ALLOWED = {"ParamKind"}

# Names the plugin's documents and the platform spell so, kept as spelled:
# the platform's result codes, the menu's step sizes, and the records that
# stand beside their struct's lower camel case fields.
SPELLED_AS_DOCUMENTED = {
    "E_FAIL", "E_ABORT",
    "stepSizes",
    "CurrentSection",
    "PanelDevice", "PanelBackground", "SteeringIndicator",
}

UPPER_CAMEL = re.compile(r"^[A-Z][A-Za-z0-9]*$")
ALL_CAPS = re.compile(r"^[A-Z][A-Z0-9_]*[A-Z0-9_]$")
K_PREFIX = re.compile(r"^k[A-Z0-9]")
LOWER_CAMEL = re.compile(r"^[a-z][A-Za-z0-9]*$")
TRAILING_UNDERSCORE = re.compile(r"^[a-z][A-Za-z0-9]*_$")


def strip_comments_and_literals(text):
    """The text with comments, string and character literals blanked (their
    line breaks kept), so that line numbers still hold."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
        elif c == 'R' and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            delim_end = text.find("(", i + 2)
            delim = text[i + 2:delim_end]
            end = text.find(")" + delim + '"', delim_end)
            end = n if end < 0 else end + len(delim) + 2
            out.append('""' + re.sub(r"[^\n]", " ", text[i + 2:end - 0])[2:])
            i = end
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + " " * (j - i - 1) + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def strip_preprocessor(code):
    """Blanks preprocessor lines (with their continuations)."""
    lines = code.split("\n")
    blank = False
    for k, line in enumerate(lines):
        if blank or line.lstrip().startswith("#"):
            blank = line.rstrip().endswith("\\")
            lines[k] = ""
    return "\n".join(lines)


def line_of(code, offset):
    return code.count("\n", 0, offset) + 1


def matching(code, open_at, opening="{", closing="}"):
    depth = 0
    for j in range(open_at, len(code)):
        if code[j] == opening:
            depth += 1
        elif code[j] == closing:
            depth -= 1
            if depth == 0:
                return j
    return len(code)


def split_top(text, separator=","):
    """Splits at the separator outside (), [], {} and <>."""
    parts, depth, start = [], 0, 0
    for j, c in enumerate(text):
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif c == separator and depth == 0:
            parts.append((start, text[start:j]))
            start = j + 1
    parts.append((start, text[start:]))
    return parts


ENUM = re.compile(r"\benum\s+(class\s+|struct\s+)?([A-Za-z_]\w*)?\s*(?::\s*[\w:\s]+?)?\s*\{")


def enumerators(code):
    """(enum, enumerator, offset, scoped) for every enum body."""
    for m in ENUM.finditer(code):
        open_at = m.end() - 1
        close = matching(code, open_at)
        body = code[open_at + 1:close]
        for start, part in split_top(body):
            name = re.match(r"\s*([A-Za-z_]\w*)", part)
            if name:
                yield m.group(2) or "", name.group(1), open_at + 1 + start + name.start(1), bool(m.group(1))


# A declaration that begins with const or constexpr (after the storage words),
# at the start of a statement: not a parameter, not a cast.
CONST_START = re.compile(
    r"(?:(?<=[;{}])|\A|(?<=\bpublic:)|(?<=\bprivate:)|(?<=\bprotected:))(\s*)"
    r"((?:(?:static|inline|extern|thread_local)\s+)*)"
    r"(constexpr\b|const\b)")


SCOPE_OPENER = re.compile(r"\b(namespace|struct|class|union|enum)\b[^;{}()]*$|\bextern\s*\"\s*\"\s*$")


def scopes(code):
    """For every { its kind: "namespace" (and extern "C"), "class" (struct,
    class, union), "enum", or "block" (a function's body, an initialiser)."""
    kinds, stack, last = {}, [], 0
    for j, c in enumerate(code):
        if c == "{":
            before = code[max(last, j - 300):j]
            m = SCOPE_OPENER.search(before)
            kind = "block"
            if m:
                word = m.group(1) or "namespace"
                kind = {"namespace": "namespace", "enum": "enum"}.get(word, "class")
            # Nested in a block stays a block, for initialisers and lambdas.
            if stack and stack[-1][1] == "block" and kind != "class":
                kind = "block"
            stack.append((j, kind))
            kinds[j] = kind
            last = j + 1
        elif c == "}":
            if stack:
                stack.pop()
            last = j + 1
        elif c == ";":
            last = j + 1
    return kinds


def enclosing_kind(code, offset, kinds):
    depth, j = 0, offset
    while j > 0:
        j -= 1
        c = code[j]
        if c == "}":
            depth += 1
        elif c == "{":
            if depth == 0:
                return kinds.get(j, "block")
            depth -= 1
    return "namespace"


# A const pointer to what is not const: T* const name.
CONST_POINTER = re.compile(
    r"(?:(?<=[;{}])|\A)\s*((?:(?:static|inline|extern)\s+)*)[A-Za-z_][\w:]*\s*\*+\s*const\s+"
    r"([A-Za-z_]\w*)\s*(?:\[[^\]]*\])?\s*[={;]")


def constants(code):
    """(constant, offset, scope, storage) for every const or constexpr
    variable declared. scope is namespace, class or block; storage is the
    declaration's leading words."""
    kinds = scopes(code)
    for m in CONST_POINTER.finditer(code):
        scope = enclosing_kind(code, m.start(2), kinds)
        if scope == "class" and "static" not in m.group(1).split():
            continue  # a field
        yield m.group(2), m.start(2), scope, m.group(1).split() + ["const"]
    for m in CONST_START.finditer(code):
        start = m.start(3)
        scope = enclosing_kind(code, start, kinds)
        storage = (m.group(2) + " " + m.group(3)).split()
        # The statement runs to the next ; outside brackets.
        depth, j = 0, start
        while j < len(code):
            c = code[j]
            if c in "([{":
                depth += 1
            elif c in ")]}":
                depth -= 1
                if depth < 0:
                    break
            elif c == ";" and depth == 0:
                break
            j += 1
        statement = code[start:j]
        # Template arguments hold commas that part no declarators.
        while True:
            shorter = re.sub(r"<[^<>;{}()]*>", lambda t: " " * len(t.group(0)), statement)
            if shorter == statement:
                break
            statement = shorter
        # A function (its parameters follow the name) declares no constant.
        head = re.split(r"[={]", statement, maxsplit=1)[0]
        if re.search(r"\w\s*\(", head) and not re.search(r"\boperator\b", head):
            # const T name(args) is a constant made by a constructor only when
            # the declarator is not a function; keep it simple and skip both.
            continue
        for part_start, part in split_top(statement):
            declarator = re.split(r"[={]", part, maxsplit=1)[0]
            declarator = re.sub(r"\[[^\]]*\]", "", declarator).rstrip()
            name = re.search(r"([A-Za-z_]\w*)\s*$", declarator)
            if not name:
                continue
            word = name.group(1)
            # A pointer or a reference to const is no constant itself; a
            # const pointer is.
            type_words = declarator[:name.start(1)] if part_start == 0 else statement[:statement.find(part)] + declarator[:name.start(1)]
            if "constexpr" not in storage:
                if "&" in type_words:
                    continue
                last_star = type_words.rfind("*")
                if last_star >= 0 and not re.search(r"\bconst\b", type_words[last_star:]):
                    continue
                if scope == "class" and "static" not in storage:
                    continue
            if word in ("const", "constexpr", "char", "int", "float", "auto") or "::" in declarator[-len(word) - 2:]:
                continue
            yield word, start + part_start + name.start(1), scope, storage


STRUCT = re.compile(r"(?<!enum )(?<!enum\t)\b(struct|class|union)\s+(?:alignas\s*\([^)]*\)\s*)?([A-Za-z_]\w*)\s*(?:final\s*)?(?::[^{;]*)?\{")


def field_style(name):
    if TRAILING_UNDERSCORE.match(name):
        return "trailing underscore"
    if LOWER_CAMEL.match(name):
        return "lower camel case"
    if UPPER_CAMEL.match(name) and not (len(name) > 1 and ALL_CAPS.match(name)):
        return "upper camel case"
    return "other (%s)" % name


def fields(code):
    """(struct, [(field, offset)]) for every struct, class and union body."""
    for m in STRUCT.finditer(code):
        open_at = m.end() - 1
        close = matching(code, open_at)
        body = code[open_at + 1:close]
        # Blank nested bodies (member functions, nested types, initialisers).
        flat, depth = [], 0
        for c in body:
            if c == "{":
                depth += 1
                flat.append(" ")
            elif c == "}":
                depth -= 1
                flat.append(";" if depth == 0 else " ")
            else:
                flat.append(c if depth == 0 else (c if c == "\n" else " "))
        flat = "".join(flat)
        found = []
        for statement_start, statement in split_top(flat, ";"):
            text = re.sub(r"\b(public|private|protected)\s*:", lambda s: " " * len(s.group(0)), statement)
            stripped = text.strip()
            if not stripped or re.search(r"\boperator\b", stripped) or re.match(r"(using|typedef|friend|static_assert|template|enum|struct|class|union)\b", stripped):
                continue
            if re.match(r"(static\s+)?(constexpr|const)\b", stripped) or re.match(r"static\b", stripped):
                continue  # class-scope constants are checked as constants
            head = re.split(r"[={]", text, maxsplit=1)[0]
            if "(" in head:
                # A member function, or a pointer to one: (*name)(...).
                pointer = re.search(r"\(\s*\*\s*([A-Za-z_]\w*)\s*\)\s*\(", head)
                if not pointer:
                    continue
                found.append((pointer.group(1), open_at + 1 + statement_start + pointer.start(1)))
                continue
            for part_start, part in split_top(text):
                declarator = re.split(r"[={]", part, maxsplit=1)[0]
                declarator = re.sub(r"\[[^\]]*\]", "", declarator)
                declarator = re.sub(r":\s*\d+\s*$", "", declarator).rstrip()  # bit fields
                name = re.search(r"([A-Za-z_]\w*)\s*$", declarator)
                if name and re.search(r"[A-Za-z_]", declarator[:name.start(1)] or "x") is not None:
                    if part_start == 0 and not re.search(r"\w[\w:<>,\s\*&]*\s[\*&\s]*$", declarator[:name.start(1)] + " "):
                        continue
                    found.append((name.group(1), open_at + 1 + statement_start + part_start + name.start(1)))
        yield m.group(2), found


def source_files(root):
    for top in ROOTS:
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.join(folder, name)


def problems_in(path, shown, listing):
    with open(path, encoding="utf-8", errors="replace") as f:
        code = strip_preprocessor(strip_comments_and_literals(f.read()))
    found = []
    for enum, name, offset, scoped in enumerators(code):
        where = "%s:%d" % (shown, line_of(code, offset))
        listing.append("%s enumerator %s::%s" % (where, enum, name))
        if K_PREFIX.match(name):
            found.append("%s: enumerator %s of %s has a k prefix" % (where, name, enum or "an unnamed enum"))
        elif enum in CAPITALS_ALLOWED:
            continue
        elif len(name) > 1 and ALL_CAPS.match(name):
            found.append("%s: enumerator %s of %s is in capitals" % (where, name, enum or "an unnamed enum"))
        elif not UPPER_CAMEL.match(name):
            found.append("%s: enumerator %s of %s is not in upper camel case" % (where, name, enum or "an unnamed enum"))
        elif scoped and name.startswith(enum) and name != enum:
            # Its uses say the enum's name already: ResultColumn::Times.
            found.append("%s: enumerator %s of the scoped %s repeats its name" % (where, name, enum))
    for name, offset, scope, storage in constants(code):
        where = "%s:%d" % (shown, line_of(code, offset))
        listing.append("%s constant %s (%s, %s)" % (where, name, scope, " ".join(storage)))
        # A function's const variable holds what it computed; a constant is
        # one of namespace or class scope, static, or constexpr.
        named_constant = scope != "block" or "static" in storage or "constexpr" in storage
        if name in SPELLED_AS_DOCUMENTED:
            continue
        if K_PREFIX.match(name):
            found.append("%s: constant %s has a k prefix" % (where, name))
        elif len(name) > 1 and ALL_CAPS.match(name):
            found.append("%s: constant %s is in capitals" % (where, name))
        elif named_constant and not UPPER_CAMEL.match(name):
            found.append("%s: constant %s is not in upper camel case" % (where, name))
    for struct, members in fields(code):
        styles = {}
        for name, offset in members:
            if name in SPELLED_AS_DOCUMENTED:
                continue
            styles.setdefault(field_style(name), []).append((name, offset))
        if len(styles) > 1:
            # The style most fields share is the struct's; name the others.
            main = max(styles, key=lambda s: len(styles[s]))
            for style, names in sorted(styles.items()):
                if style == main:
                    continue
                for name, offset in names:
                    found.append("%s:%d: field %s of %s is not in %s like its other fields"
                                 % (shown, line_of(code, offset), name, struct, main))
    return found


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("--")]
    root = args[0] if args else "."
    listing, found = [], []
    for path in source_files(root):
        found += problems_in(path, os.path.relpath(path, root), listing)
    if "--list" in argv:
        print("\n".join(listing))
        return 0
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
