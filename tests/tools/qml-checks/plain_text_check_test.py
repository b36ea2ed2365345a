#!/usr/bin/env python3
"""The plain-text check over small QML sources: what it flags and what it lets through."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "qml-checks"))
import plain_text_check  # noqa: E402


def flagged(source):
    with tempfile.NamedTemporaryFile("w", suffix=".qml", delete=False) as handle:
        handle.write(source)
    try:
        return [line for line, _, _ in plain_text_check.offenders(handle.name)]
    finally:
        os.unlink(handle.name)


class PlainTextCheck(unittest.TestCase):
    def test_cases(self):
        cases = [
            ("bound text without a format", 'Item {\n  Text {\n    text: model.title\n  }\n}\n', [2]),
            ("bound text with plain format", 'Text {\n  text: model.title\n  textFormat: Text.PlainText\n}\n', []),
            ("literal text", 'Text { text: "Today" }\n', []),
            ("qsTr literal", "Label {\n  text: qsTr('Close')\n}\n", []),
            ("concatenation is data", 'Text {\n  text: "Hi " + name\n}\n', [1]),
            ("rich format on data", 'Text {\n  text: name\n  textFormat: Text.RichText\n}\n', [1]),
            ("one-line block", 'Text { text: root.name; textFormat: Text.PlainText }\n', []),
            ("component of a Text", 'Item {\n  component Title: Text {\n    text: root.name\n  }\n}\n', [2]),
            ("qualified label", 'Controls.Label {\n  text: root.name\n}\n', [1]),
            ("nested text is its own", 'Text {\n  text: "x"\n  Text { text: root.name }\n}\n', [3]),
            ("child's format does not count", 'Text {\n  text: root.name\n  Item { property int textFormat: 1 }\n}\n', [1]),
            ("text in a comment", '// Text { text: root.name }\nItem {}\n', []),
            ("text in a string", 'Item { property string s: "Text { text: root.name }" }\n', []),
            ("other element with text", 'Button {\n  text: root.name\n}\n', []),
            ("text input is not a label", 'TextInput {\n  text: root.name\n}\n', []),
            ("declared escaped markup",
             'Text {\n  text: row.markup(runs)\n  // escaped markup: markup() escapes each run\n'
             '  textFormat: Text.StyledText\n}\n', []),
            ("escaped-markup note without styled text", 'Text {\n  text: name // escaped markup: no\n}\n', [1]),
            ("multi-line binding", 'Text {\n  text: {\n    return root.name\n  }\n}\n', [1]),
        ]
        for name, source, lines in cases:
            with self.subTest(name):
                self.assertEqual(flagged(source), lines)


if __name__ == "__main__":
    unittest.main()
