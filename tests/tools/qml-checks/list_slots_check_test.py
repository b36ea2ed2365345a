#!/usr/bin/env python3
"""The list slots check over small QML sources: what it flags and what it lets through."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "qml-checks"))
import list_slots_check  # noqa: E402

BOUND = "pragma ComponentBehavior: Bound\nimport QtQuick\n"


def flagged(source):
    with tempfile.NamedTemporaryFile("w", suffix=".qml", delete=False) as handle:
        handle.write(source)
    try:
        return [(line, slot) for line, _, slot in list_slots_check.offenders(handle.name)]
    finally:
        os.unlink(handle.name)


class ListSlotsCheck(unittest.TestCase):
    def test_cases(self):
        cases = [
            ("inline header", BOUND + "ListView {\n  header: Item { height: 12 }\n}\n", [(3, "header")]),
            ("explicit component footer", BOUND + "ListView {\n  footer: Component { Item {} }\n}\n",
             [(3, "footer")]),
            ("component of the file by id", BOUND + "Item {\n  Component { id: top; Item {} }\n"
             "  GridView { header: top }\n}\n", [(5, "header")]),
            ("section delegate", BOUND + "ListView {\n  section.delegate: Text {}\n}\n", [(3, "section.delegate")]),
            ("qualified list", BOUND + "Q.ListView {\n  highlight: Rectangle {}\n}\n", [(3, "highlight")]),
            ("unbound file", "import QtQuick\nListView {\n  header: Item {}\n}\n", []),
            ("another file's component", BOUND + "ListView {\n  footer: holder.slot\n}\n", []),
            ("no slot", BOUND + "ListView {\n  topMargin: 12\n}\n", []),
            ("delegate is fine", BOUND + "ListView {\n  delegate: Item {}\n}\n", []),
            ("nested list's own slot", BOUND + "ListView {\n  delegate: ListView { footer: Item {} }\n}\n",
             [(4, "footer")]),
            ("in a comment", BOUND + "// ListView { header: Item {} }\nItem {}\n", []),
            ("a custom type's header", BOUND + "DetailPageFrame {\n  header: Column {}\n}\n", []),
        ]
        for name, source, expected in cases:
            with self.subTest(name):
                self.assertEqual(flagged(source), expected)


if __name__ == "__main__":
    unittest.main()
