#!/usr/bin/python3
"""The generator's readers of hand-written data refuse damaged input with the file and line.

Run: check_data_errors.py --generator-dir tools/assetgen
"""

import argparse
import json
import os
import sys
import tempfile
import unittest

GOOD_BLOCK = "[Score]\n" + "".join("%s: x%s\n" % (c, c) for c in
                                   ["zh", "fr", "de", "es", "ru", "ko", "ja", "nl", "ar", "hi", "en"])


class TranslationData(unittest.TestCase):
    def parse(self, text):
        with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False, encoding="utf-8") as f:
            f.write(text)
        try:
            return tables.read_translations(f.name)
        finally:
            os.unlink(f.name)

    def test_a_good_block_gives_eleven_strings_in_language_order(self):
        table = self.parse("# comment\n\n" + GOOD_BLOCK)
        self.assertEqual(table, [("Score", ["x" + c for c in tables.LANGUAGE_CODES])])

    def test_damaged_blocks_are_refused_with_their_line(self):
        cases = [
            ("a missing language", GOOD_BLOCK.replace("hi: xhi\n", ""), "lacks hi"),
            ("an empty text", GOOD_BLOCK.replace("ko: xko", "ko:"), "lacks ko"),
            ("an unknown code", GOOD_BLOCK + "pt: ola\n", ":13:"),
            ("a language twice", GOOD_BLOCK.replace("en: xen\n", "en: xen\nen: again\n"), "en twice"),
            ("a key twice", GOOD_BLOCK + GOOD_BLOCK, "given twice"),
            ("text before any key", "zh: x\n" + GOOD_BLOCK, ":1:"),
        ]
        for what, text, message in cases:
            with self.subTest(what):
                with self.assertRaises(tables.DataError) as caught:
                    self.parse(text)
                self.assertIn(message, str(caught.exception))


class ParticleData(unittest.TestCase):
    def settings(self, files):
        with tempfile.TemporaryDirectory() as d:
            with open(os.path.join(d, "particles.json"), "w", encoding="utf-8") as f:
                json.dump({"defaults": {"speed": 1.0, "duration": 0.2}, "files": files}, f)
            registry.DATA_DIR = d
            return tables.particle_settings()

    def test_a_file_overrides_the_defaults_and_names_its_texture(self):
        out = self.settings({"A.plist": {"texture": "t.png", "speed": 5}})
        self.assertEqual(out["A.plist"], {"speed": 5, "duration": 0.2, "textureFileName": "t.png"})

    def test_unknown_keys_and_bad_numbers_are_refused(self):
        with self.assertRaises(tables.DataError):
            self.settings({"A.plist": {"texture": "t.png", "sped": 5}})
        with tempfile.TemporaryDirectory() as d:
            with self.assertRaises(tables.DataError):
                tables.write_particles(d, "B.plist", {"speed": float("nan"), "textureFileName": "t.png"})


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--generator-dir", required=True)
    args, rest = parser.parse_known_args()
    sys.path.insert(0, os.path.abspath(args.generator_dir))
    from assetlib import registry, tables  # noqa: E402

    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
