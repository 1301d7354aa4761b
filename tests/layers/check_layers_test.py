#!/usr/bin/python3
"""Runs scripts/check-layers on small trees made in a temporary folder.

Usage: check_layers_test.py PATH-TO-check-layers
"""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = None


def make_tree(root, files):
    for relative, text in files.items():
        path = os.path.join(root, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)


def run_check(files, *arguments):
    """(exit status, output) of the check over a tree of `files` under src/ and include/."""
    with tempfile.TemporaryDirectory() as root:
        make_tree(root, files)
        source = os.path.join(root, "src")
        os.makedirs(source, exist_ok=True)
        expanded = [argument.replace("{root}", root) for argument in arguments]
        done = subprocess.run([sys.executable, "-B", SCRIPT, source] + expanded,
                              capture_output=True, text=True, check=False)
        return done.returncode, done.stdout + done.stderr


def include(*paths):
    return "".join('#include "%s"\n' % path for path in paths)


class FolderCycles(unittest.TestCase):
    def test_one_way_trees_pass_and_cycles_fail(self):
        cases = [
            ("a chain one way", {
                "src/top/a.cpp": include("middle/b.h", "bottom/c.h", "top/a.h"),
                "src/top/a.h": "",
                "src/middle/b.h": include("bottom/c.h") + "#include <vector>\n",
                "src/bottom/c.h": include("png.h"),  # not in the tree: ties nothing
            }, 0),
            ("two folders include each other", {
                "src/a/x.cpp": include("b/y.h"),
                "src/b/y.h": include("a/x.h"),
                "src/a/x.h": "",
            }, 1),
            ("a cycle through three folders", {
                "src/a/one.cpp": include("b/two.h"),
                "src/b/two.h": include("c/three.h"),
                "src/c/three.h": include("a/one.h"),
                "src/a/one.h": "",
            }, 1),
            ("an include beside the file stays in its folder", {
                "src/design/Phase1.cpp": include("Phase1.h", "../state/State.h"),
                "src/design/Phase1.h": "",
                "src/state/State.h": include("State2.h"),
                "src/state/State2.h": "",
            }, 0),
            ("a relative include out of the folder ties like a rooted one", {
                "src/design/Phase1.cpp": include("../state/State.h"),
                "src/state/State.h": include("design/Phase1.h"),
                "src/design/Phase1.h": "",
            }, 1),
        ]
        for name, files, status in cases:
            with self.subTest(name):
                got, output = run_check(files)
                self.assertEqual(got, status, output)

    def test_a_cycle_names_every_edge_with_an_include(self):
        status, output = run_check({
            "src/a/one.cpp": include("b/two.h"),
            "src/b/two.cpp": include("c/three.h"),
            "src/c/three.cpp": "\n  #  include \"a/one.h\"\n",
            "src/a/one.h": "",
            "src/b/two.h": "",
            "src/c/three.h": "",
        })
        self.assertEqual(status, 1, output)
        self.assertIn("cycle 1: a -> b -> c -> a", output)
        self.assertIn('a -> b: a/one.cpp:1: #include "b/two.h"', output)
        self.assertIn('b -> c: b/two.cpp:1: #include "c/three.h"', output)
        self.assertIn('c -> a: c/three.cpp:2: #include "a/one.h"', output)
        self.assertIn("1 cycle(s)", output)

    def test_every_cycle_of_a_tangle_is_reported(self):
        # a <-> b and a -> b -> c -> a: two cycles, both through a and b.
        status, output = run_check({
            "src/a/a.cpp": include("b/b.h"),
            "src/b/b.cpp": include("a/a.h", "c/c.h"),
            "src/c/c.cpp": include("a/a.h"),
            "src/a/a.h": "", "src/b/b.h": "", "src/c/c.h": "",
            "src/d/d.cpp": include("a/a.h"),  # outside the tangle
        })
        self.assertEqual(status, 1, output)
        self.assertIn("cycle 1: a -> b -> a", output)
        self.assertIn("cycle 2: a -> b -> c -> a", output)
        self.assertIn("2 cycle(s)", output)
        self.assertNotIn("d ->", output)


class PublicHeaders(unittest.TestCase):
    """A header under the header root belongs to the folder whose .cpp of its name implements it."""

    def test_headers_tie_to_the_folder_that_implements_them(self):
        layered = {
            "include/lib/low.h": "",
            "include/lib/high.h": include("lib/low.h"),
            "src/base/low.cpp": include("lib/low.h"),
            "src/upper/high.cpp": include("lib/high.h", "lib/low.h"),
        }
        cases = [
            ("includes one way", {}, 0),
            ("a source includes a header implemented above it",
             {"src/base/low.cpp": include("lib/low.h", "lib/high.h")}, 1),
            ("a public header includes one implemented above it",
             {"include/lib/low.h": include("lib/high.h")}, 1),
            ("a header in a subfolder of the root",
             {"include/lib/extra/probe.h": include("lib/high.h"),
              "src/base/probe.cpp": include("lib/extra/probe.h")}, 1),
        ]
        for name, changes, status in cases:
            with self.subTest(name):
                got, output = run_check(dict(layered, **changes), "--headers", "{root}/include")
                self.assertEqual(got, status, output)

    def test_a_header_without_an_implementation_needs_a_place(self):
        files = {
            "include/lib/color.h": "",
            "include/lib/ref.h": include("lib/color.h"),
            "include/lib/node.h": include("lib/color.h", "lib/ref.h"),
            "src/scene/node.cpp": include("lib/node.h"),
            "src/core/ref.cpp": include("lib/ref.h"),
        }
        status, output = run_check(files, "--headers", "{root}/include")
        self.assertEqual(status, 2, output)
        self.assertIn("unplaced header lib/color.h: no color.cpp implements it", output)

        placements = [("lib/color.h=core", 0), ("lib/color.h=scene", 1)]
        for place, want in placements:
            with self.subTest(place):
                status, output = run_check(files, "--headers", "{root}/include",
                                           "--place", place)
                self.assertEqual(status, want, output)

    def test_a_name_implemented_in_two_folders_needs_a_place(self):
        status, output = run_check({
            "include/lib/thing.h": "",
            "src/one/thing.cpp": include("lib/thing.h"),
            "src/two/thing.cpp": include("lib/thing.h"),
        }, "--headers", "{root}/include")
        self.assertEqual(status, 2, output)
        self.assertIn("thing.cpp is in several folders (one, two)", output)

    def test_bad_arguments_are_refused(self):
        cases = [
            (["--place", "lib/color.h"], 2),
            (["--headers", "{root}/nowhere"], 2),
        ]
        for arguments, want in cases:
            with self.subTest(arguments):
                status, output = run_check({"src/a/a.cpp": ""}, *arguments)
                self.assertEqual(status, want, output)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    SCRIPT = sys.argv.pop(1)
    unittest.main()
