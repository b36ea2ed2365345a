#!/usr/bin/env python3
"""The include check over a small source tree: what it flags and what it lets through."""

import contextlib
import io
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "include-doors"))
import include_doors  # noqa: E402


def tree(files):
    """A temporary source root holding `files` (path -> text)."""
    root = tempfile.TemporaryDirectory()
    for path, text in files.items():
        full = os.path.join(root.name, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as handle:
            handle.write(text)
    return root


def flagged(source, line):
    """The (line, header) pairs the check reports for one file holding `line`."""
    with tree({source: "#pragma once\n" + line + "\n"}) as root:
        return [(number, header) for _, number, header, _ in include_doors.offences(root)]


class IncludeCheck(unittest.TestCase):
    def test_cases(self):
        cases = [
            # (what, file, line, flagged)
            ("another feature's insides", "features/notes/list/a.cpp",
             '#include "features/tasks/bulk/multi_select.h"', True),
            ("another feature's public header", "features/notes/list/a.cpp",
             '#include "features/tasks/public/multi_select.h"', False),
            ("a public folder deeper down is not the feature's door", "features/notes/a.cpp",
             '#include "features/tasks/bulk/public/multi_select.h"', True),
            ("its own insides", "features/tasks/today/a.cpp", '#include "features/tasks/bulk/multi_select.h"', False),
            ("a sub-library of its own feature", "features/editor/view/a.h",
             '#include "features/editor/conversions/links.h"', False),
            ("a public header into another's insides", "features/tasks/public/a.h",
             '#include "features/notes/data/note_repository.h"', True),
            ("angled include", "features/notes/a.cpp", "#include <features/tasks/bulk/multi_select.h>", True),
            ("header named for moc", "features/notes/a.h",
             '    Q_MOC_INCLUDE("features/tasks/today/today_view.h")', True),
            ("platform includes features", "platform/editor/delta.cpp",
             '#include "features/editor/document/plain_text.h"', True),
            ("platform includes a feature's public header", "platform/editor/delta.cpp",
             '#include "features/editor/public/plain_text.h"', True),
            ("core includes ui", "core/items/a.cpp", '#include "ui/theme/app_palette.h"', True),
            ("ui includes the app", "ui/pages/a.cpp", '#include "app/window_context.h"', True),
            ("app includes the shell", "app/a.cpp", '#include "shell/shell.h"', True),
            ("ui includes core", "ui/mentions/a.cpp", '#include "core/items/tokens/title_tokens.h"', False),
            ("a feature includes ui", "features/notes/a.cpp", '#include "ui/theme/app_palette.h"', False),
            ("the app includes a feature's insides", "app/a.cpp", '#include "features/tasks/bulk/multi_select.h"', False),
            ("a test includes any feature's insides", "tests/features/notes/a_test.cpp",
             '#include "features/tasks/bulk/multi_select.h"', False),
            ("a benchmark includes the app", "bench/a.cpp", '#include "app/window_context.h"', False),
            ("a system header", "platform/a.cpp", "#include <QString>", False),
            ("a commented-out include", "platform/a.cpp", '// #include "features/tasks/a.h"', False),
        ]
        for what, source, line, expected in cases:
            with self.subTest(what):
                found = flagged(source, line)
                self.assertEqual(bool(found), expected, found)
                if expected:
                    self.assertEqual(found[0][0], 2)

    def test_check_prints_each_offender_and_skips_the_allowed(self):
        files = {
            "features/notes/a.cpp": '#include "features/tasks/bulk/multi_select.h"\n'
                                    '#include "features/tasks/row/task_row_view.h"\n',
            "platform/b.cpp": '#include "core/model/record.h"\n',
            "allowed.txt": "# still to do\nfeatures/notes/a.cpp features/tasks/row/task_row_view.h\n",
        }
        with tree(files) as root:
            out = io.StringIO()
            with contextlib.redirect_stdout(out):
                status = include_doors.check(root, None)
            self.assertEqual(status, 1)
            self.assertIn("features/notes/a.cpp:1: includes features/tasks/bulk/multi_select.h", out.getvalue())
            self.assertIn("features/notes/a.cpp:2: includes features/tasks/row/task_row_view.h", out.getvalue())
            self.assertIn("platform/b.cpp:1: includes core/model/record.h: up the layers", out.getvalue())

            out = io.StringIO()
            with contextlib.redirect_stdout(out):
                include_doors.check(root, os.path.join(root, "allowed.txt"))
            self.assertNotIn("task_row_view.h", out.getvalue())
            self.assertIn("multi_select.h", out.getvalue())

    # A feature with a public target, two of its own libraries (one of them in a folder's list) and two
    # QML modules, one of them offered without its plugin.
    TASKS = {
        "features/tasks/CMakeLists.txt":
            "quellory_library(quellory_tasks_repository\n  SOURCES repository.cpp)\n"
            "quellory_feature_public(tasks LIBRARIES quellory_tasks_repository\n"
            "  QML_MODULES quellory_features_tasks_row_qml)\n",
        "features/tasks/row/CMakeLists.txt":
            "quellory_feature_module(quellory_features_tasks_row SOURCES row.cpp\n"
            "  DEPS quellory_tasks_repository)\n",
        "features/tasks/row/qml/CMakeLists.txt":
            "qt_add_library(quellory_features_tasks_row_qml STATIC)\n"
            "qt_add_qml_module(quellory_features_tasks_row_qml URI Quellory.Tasks.Row VERSION 1.0)\n",
        "features/tasks/today/qml/CMakeLists.txt":
            "qt_add_library(quellory_features_tasks_today_qml STATIC)\n"
            "qt_add_qml_module(quellory_features_tasks_today_qml URI Quellory.Tasks.Today VERSION 1.0)\n",
    }

    def linked(self, path, text):
        """The (line, target) pairs the link check reports for one CMake list beside TASKS."""
        with tree(dict(self.TASKS, **{path: text})) as root:
            return [(number, target) for _, number, target, _ in include_doors.link_offences(root)]

    def test_link_cases(self):
        notes = "features/notes/CMakeLists.txt"
        cases = [
            # (what, file, text, flagged)
            ("another feature's library", notes,
             "quellory_library(n SOURCES n.cpp\n  DEPS Qt6::Core quellory_tasks_repository)", [(2, "quellory_tasks_repository")]),
            ("another feature's feature module", notes,
             "target_link_libraries(n PUBLIC\n\n  quellory_features_tasks_row)", [(3, "quellory_features_tasks_row")]),
            ("another feature's QML module it does not offer, and a plugin left out", "features/notes/qml/CMakeLists.txt",
             "target_link_libraries(n_qml PUBLIC quellory_features_tasks_row_qml\n"
             "  quellory_features_tasks_row_qmlplugin quellory_features_tasks_today_qml)",
             [(2, "quellory_features_tasks_row_qmlplugin"), (2, "quellory_features_tasks_today_qml")]),
            ("inside a generator expression", notes,
             "target_link_libraries(n PRIVATE $<$<CONFIG:Debug>:quellory_tasks_repository>)",
             [(1, "quellory_tasks_repository")]),
            ("after a comment with parentheses", notes,
             "# links (the row)\ntarget_link_libraries(n PRIVATE quellory_features_tasks_row) # (x)",
             [(2, "quellory_features_tasks_row")]),
            ("the public target and an offered QML module", notes,
             "target_link_libraries(n PUBLIC quellory_features_tasks_public quellory_features_tasks_row_qml)", []),
            ("its own feature's libraries", "features/tasks/today/CMakeLists.txt",
             "quellory_library(t SOURCES t.cpp DEPS quellory_tasks_repository quellory_features_tasks_row_qml)", []),
            ("a commented-out link", notes, "# target_link_libraries(n PRIVATE quellory_tasks_repository)", []),
            ("after a quoted parenthesis", notes,
             'message(STATUS "a (")\ntarget_link_libraries(n PRIVATE "quellory_tasks_repository")',
             [(2, "quellory_tasks_repository")]),
            ("a longer name", notes, "target_link_libraries(n PRIVATE quellory_tasks_repository_extra)", []),
            ("the app links insides", "app/CMakeLists.txt",
             "target_link_libraries(a PRIVATE quellory_tasks_repository)", []),
        ]
        for what, path, text, expected in cases:
            with self.subTest(what):
                self.assertEqual(self.linked(path, text + "\n"), expected)

    def test_check_prints_each_offending_link_and_skips_the_allowed(self):
        files = dict(self.TASKS, **{
            "features/notes/CMakeLists.txt": "quellory_library(n SOURCES n.cpp\n"
                                             "  DEPS quellory_tasks_repository quellory_features_tasks_row)\n",
            "allowed.txt": "features/notes/CMakeLists.txt quellory_features_tasks_row\n",
        })
        with tree(files) as root:
            out = io.StringIO()
            with contextlib.redirect_stdout(out):
                self.assertEqual(include_doors.check(root, None), 1)
            self.assertIn("features/notes/CMakeLists.txt:2: links quellory_tasks_repository: into the insides of "
                          "feature tasks", out.getvalue())
            self.assertIn("features/notes/CMakeLists.txt:2: links quellory_features_tasks_row", out.getvalue())

            out = io.StringIO()
            with contextlib.redirect_stdout(out):
                self.assertEqual(include_doors.check(root, os.path.join(root, "allowed.txt")), 1)
            self.assertNotIn("quellory_features_tasks_row", out.getvalue())
            self.assertIn("quellory_tasks_repository", out.getvalue())

    def test_a_public_target_links_every_library_behind_a_public_header(self):
        files = {
            "features/tasks/public/row.h": "", "features/tasks/public/bulk.h": "", "features/tasks/public/seam.h": "",
            # Implements row.h by its source, beside it in the feature.
            "features/tasks/row/CMakeLists.txt": "quellory_library(tasks_row SOURCES\n  row.cpp row_own.h)\n",
            # Names bulk.h in its list.
            "features/tasks/bulk/CMakeLists.txt": "quellory_library(tasks_bulk SOURCES bulk_impl.cpp\n"
                                                  "  ../public/bulk.h)\n",
            # Only the application links a feature module, whatever public header it implements.
            "features/tasks/module/CMakeLists.txt": "quellory_feature_module(tasks_module SOURCES seam.cpp)\n",
            # Its own row.cpp in another feature implements nothing of tasks.
            "features/notes/CMakeLists.txt": "quellory_library(notes SOURCES row.cpp)\n",
        }
        cases = [
            ("no public target yet", "", []),
            ("both linked", "quellory_feature_public(tasks LIBRARIES tasks_bulk\n  tasks_row)\n", []),
            ("one left out", "quellory_feature_public(tasks LIBRARIES tasks_row)\n",
             [("features/tasks/bulk/CMakeLists.txt", 1, "tasks_bulk", "features/tasks/public/bulk.h")]),
            ("another feature's call", "quellory_feature_public(notes LIBRARIES tasks_bulk tasks_row)\n"
                                       "quellory_feature_public(tasks QML_MODULES tasks_row_qml)\n",
             [("features/tasks/bulk/CMakeLists.txt", 1, "tasks_bulk", "features/tasks/public/bulk.h"),
              ("features/tasks/row/CMakeLists.txt", 1, "tasks_row", "features/tasks/public/row.h")]),
        ]
        for what, text, expected in cases:
            with self.subTest(what):
                with tree(dict(files, **{"features/tasks/CMakeLists.txt": text})) as root:
                    self.assertEqual(list(include_doors.unlinked_implementations(root)), expected)
                    out = io.StringIO()
                    with contextlib.redirect_stdout(out):
                        self.assertEqual(include_doors.check(root, None), 1 if expected else 0)
                    if expected:
                        self.assertIn("features/tasks/bulk/CMakeLists.txt:1: tasks_bulk implements "
                                      "features/tasks/public/bulk.h, but quellory_features_tasks_public does "
                                      "not link it", out.getvalue())

    def test_rewrite_follows_a_move_and_leaves_longer_names(self):
        files = {
            "features/notes/a.cpp": '#include "features/tasks/lists/task_days.h"\n'
                                    '#include "features/tasks/lists/task_days.hpp"\n'
                                    '// see features/tasks/lists/task_days.h.\n',
            "features/notes/a.h": '    Q_MOC_INCLUDE("features/tasks/lists/task_days.h")\n',
        }
        with tree(files) as root:
            with open(os.path.join(root, "moves.txt"), "w", encoding="utf-8") as handle:
                handle.write("features/tasks/lists/task_days.h core/items/lists/task_days.h\n")
            include_doors.rewrite(root, os.path.join(root, "moves.txt"))
            with open(os.path.join(root, "features/notes/a.cpp"), encoding="utf-8") as handle:
                self.assertEqual(handle.read(), '#include "core/items/lists/task_days.h"\n'
                                                '#include "features/tasks/lists/task_days.hpp"\n'
                                                '// see core/items/lists/task_days.h.\n')
            with open(os.path.join(root, "features/notes/a.h"), encoding="utf-8") as handle:
                self.assertEqual(handle.read(), '    Q_MOC_INCLUDE("core/items/lists/task_days.h")\n')

    def test_publish_moves_what_others_include_and_keeps_it_built(self):
        files = {
            # Listed in its folder's source list.
            "features/tasks/row/CMakeLists.txt": "quellory_library(row\n  SOURCES\n    row.cpp\n    row.h)\n",
            "features/tasks/row/row.h": "#pragma once\n",
            "features/tasks/row/row.cpp": '#include "features/tasks/row/row.h"\n',
            # Not listed: moc found it beside its source, and must still find it.
            "features/tasks/CMakeLists.txt": "quellory_library(bulk\n  SOURCES\n    bulk/multi_select.cpp\n"
                                             "  DEPS Qt6::Core)\n",
            "features/tasks/bulk/multi_select.h": "#pragma once\nclass A : public QObject { Q_OBJECT };\n",
            "features/tasks/bulk/multi_select.cpp": '#include "features/tasks/bulk/multi_select.h"\n',
            "features/tasks/bulk/own.h": "#pragma once\n",
            "features/notes/a.cpp": '#include "features/tasks/row/row.h"\n'
                                    '#include "features/tasks/bulk/multi_select.h"\n',
            "features/notes/b.cpp": '#include "features/tasks/row/row.h"\n',
        }
        with tree(files) as root:
            subprocess.run(["git", "init", "-q"], cwd=root, check=True)
            subprocess.run(["git", "add", "-A"], cwd=root, check=True)
            moves = os.path.join(root, "moves.txt")
            with contextlib.redirect_stdout(io.StringIO()):
                self.assertEqual(include_doors.publish(root, moves), 0)

            def read(path):
                with open(os.path.join(root, path), encoding="utf-8") as handle:
                    return handle.read()

            self.assertEqual(sorted(read("moves.txt").splitlines()), [
                "features/tasks/bulk/multi_select.h features/tasks/public/multi_select.h",
                "features/tasks/row/row.h features/tasks/public/row.h"])
            self.assertFalse(os.path.exists(os.path.join(root, "features/tasks/row/row.h")))
            self.assertTrue(os.path.exists(os.path.join(root, "features/tasks/bulk/own.h")))
            self.assertEqual(read("features/tasks/row/CMakeLists.txt"),
                             "quellory_library(row\n  SOURCES\n    row.cpp\n    ../public/row.h)\n")
            self.assertEqual(read("features/tasks/CMakeLists.txt"),
                             "quellory_library(bulk\n  SOURCES\n    bulk/multi_select.cpp\n"
                             "    public/multi_select.h\n  DEPS Qt6::Core)\n")
            self.assertEqual(read("features/notes/a.cpp"), '#include "features/tasks/public/row.h"\n'
                                                           '#include "features/tasks/public/multi_select.h"\n')
            self.assertEqual(read("features/tasks/row/row.cpp"), '#include "features/tasks/public/row.h"\n')
            self.assertEqual(list(include_doors.offences(root)), [])


if __name__ == "__main__":
    unittest.main()
