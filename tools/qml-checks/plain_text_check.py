#!/usr/bin/env python3
"""Fails when a QML Text or Label shows a bound value without `textFormat: Text.PlainText`.

Text and Label guess the format of what they show (AutoText), so a title, name or error text that
happens to hold markup is rendered as rich text: an event titled `<img src=...>` would load the
image. A text that is only a string literal (or qsTr of one) is ours and may be left as it is. Markup that
code builds on purpose, escaping every value it takes in, may use Text.StyledText when the block
says so in a comment starting "escaped markup:" that names where the escaping happens.

Usage: plain_text_check.py [ROOT ...]   (default: the checkout). Prints each offender as
file:line and exits 1 when there is one.
"""

import os
import re
import sys

ELEMENTS = ("Text", "Label")
SKIP_DIRS = {"build", ".git", "node_modules"}
# `Text {`, `Label {`, `component Name: Text {`, and qualified `Controls.Label {`.
OPENING = re.compile(r"(?<![\w.])(?:\w+\.)?(%s)\s*\{" % "|".join(ELEMENTS))
LITERAL = re.compile(r"""^\s*(?:qsTr\(\s*)?("([^"\\]|\\.)*"|'([^'\\]|\\.)*')\s*\)?\s*;?\s*$""")


def strip_comments_and_strings(source):
    """The source with comments blanked and string contents replaced, keeping offsets and lines."""
    out = []
    i = 0
    n = len(source)
    while i < n:
        c = source[i]
        if source.startswith("//", i):
            j = source.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif source.startswith("/*", i):
            j = source.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", source[i:j]))
            i = j
        elif c in "\"'`":
            j = i + 1
            while j < n and source[j] != c:
                j += 2 if source[j] == "\\" else 1
            j = min(j + 1, n)
            out.append(c + re.sub(r"[^\n]", "_", source[i + 1:j - 1]) + (c if j - i > 1 else ""))
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def top_level_properties(masked, original, start):
    """Maps property name -> value text for the properties at depth 1 of the block at `start`."""
    depth = 0
    i = start
    n = len(masked)
    props = {}
    line_start = start + 1
    while i < n:
        c = masked[i]
        if c in "{([":
            depth += 1
        elif c in "})]":
            depth -= 1
            if depth == 0:
                break
        elif c == "\n" or c == ";":
            line_start = i + 1
        if depth == 1 and c == ":" and masked[i + 1:i + 2] != ":":
            name = masked[line_start:i].strip()
            if re.fullmatch(r"[A-Za-z_][\w.]*", name):
                # The value runs to the end of the statement at this depth.
                j = i + 1
                d = 0
                while j < n:
                    if masked[j] in "{([":
                        d += 1
                    elif masked[j] in "})]":
                        if d == 0:
                            break
                        d -= 1
                    elif masked[j] in "\n;" and d == 0:
                        break
                    j += 1
                props[name] = original[i + 1:j].strip()
                line_start = j
                i = j
                continue
        i += 1
    return props


def block_end(masked, start):
    depth = 0
    for i in range(start, len(masked)):
        if masked[i] in "{([":
            depth += 1
        elif masked[i] in "})]":
            depth -= 1
            if depth == 0:
                return i
    return len(masked)


def offenders(path):
    with open(path, encoding="utf-8") as handle:
        original = handle.read()
    masked = strip_comments_and_strings(original)
    found = []
    for match in OPENING.finditer(masked):
        brace = match.end() - 1
        props = top_level_properties(masked, original, brace)
        value = props.get("text")
        if value is None or LITERAL.match(value):
            continue
        text_format = props.get("textFormat", "").replace(" ", "")
        if text_format in ("Text.PlainText", "Label.PlainText"):
            continue
        if "StyledText" in text_format and "escaped markup:" in original[match.start():block_end(masked, brace)]:
            continue
        line = original.count("\n", 0, match.start()) + 1
        found.append((line, match.group(1), value))
    return found


def qml_files(roots):
    for root in roots:
        if os.path.isfile(root):
            yield root
            continue
        for directory, dirs, files in os.walk(root):
            dirs[:] = sorted(d for d in dirs if d not in SKIP_DIRS and not d.startswith("build"))
            for name in sorted(files):
                if name.endswith(".qml"):
                    yield os.path.join(directory, name)


def run(argv, find, describe):
    """Prints describe(*offender) for each offender `find(path)` gives in the QML under the roots
    named on the command line (default: the checkout); 1 when there was one."""
    roots = argv[1:] or [os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")]
    failures = 0
    for path in qml_files(roots):
        for offender in find(path):
            failures += 1
            print("%s:%d: %s" % (os.path.relpath(path), offender[0], describe(*offender[1:])))
    return 1 if failures else 0


def main(argv):
    return run(argv, offenders,
               lambda element, value: "%s shows `%s` without textFormat: Text.PlainText" % (element, value[:60]))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
