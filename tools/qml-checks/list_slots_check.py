#!/usr/bin/env python3
"""Fails when a list in a file of bound components is given a header, footer or highlight of that file.

In a file with `pragma ComponentBehavior: Bound`, Qt 6.4's ListView and GridView cannot make their
header, footer, highlight or section delegate from a component of that file, inline or declared
with an id: each attempt only logs "QQmlComponent: Component is not ready", and the list shows
nothing in its place. Such content goes in the list's margins (an item parented to the list's
contentItem) or in a component made in a file without bound components. Delegates are not
affected.

Usage: list_slots_check.py [ROOT ...]   (default: the checkout). Prints each offender as
file:line and exits 1 when there is one.
"""

import re
import sys

from plain_text_check import run, strip_comments_and_strings, top_level_properties

LISTS = ("ListView", "GridView")
SLOTS = ("header", "footer", "highlight", "section.delegate")
BOUND = re.compile(r"^\s*pragma\s+ComponentBehavior\s*:\s*Bound\b", re.M)
OPENING = re.compile(r"(?<![\w.])(?:\w+\.)?(%s)\s*\{" % "|".join(LISTS))
INLINE_OBJECT = re.compile(r"^(?:\w+\.)*[A-Z]\w*\s*\{")
COMPONENT_ID = re.compile(r"(?<![\w.])Component\s*\{\s*id\s*:\s*(\w+)")


def offenders(path):
    with open(path, encoding="utf-8") as handle:
        original = handle.read()
    masked = strip_comments_and_strings(original)
    if not BOUND.search(masked):
        return []
    component_ids = set(COMPONENT_ID.findall(masked))
    found = []
    for match in OPENING.finditer(masked):
        props = top_level_properties(masked, original, match.end() - 1)
        for slot in SLOTS:
            value = props.get(slot)
            if value is None:
                continue
            if INLINE_OBJECT.match(value) or value in component_ids:
                line = original.count("\n", 0, match.start()) + 1
                found.append((line, match.group(1), slot))
    return found


def main(argv):
    return run(argv, offenders, lambda element, slot: "the %s's %s is a component of this file of bound "
               "components: it is never made" % (element, slot))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
