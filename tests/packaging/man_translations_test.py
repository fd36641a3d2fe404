#!/usr/bin/env python3
"""The translated manual pages cannot fall behind the English ones: every
paragraph of man/*.1 has a translation in each man/po/LANG.po that is neither
missing nor fuzzy, counted against the English pages as they are now (an
edited paragraph counts as untranslated even before
scripts/update-messages.sh has marked it).

Environment: QORVA_MAN (the folder of the English pages, po4a.cfg and po/).
"""
import glob
import os
import shutil
import subprocess
import tempfile
import unittest

MAN = os.environ.get("QORVA_MAN", "man")


def Statistics(Po):
    """msgfmt's count line for a catalogue, such as "261 translated messages."."""
    Out = subprocess.run(["msgfmt", "--check", "--statistics", "-o", os.devnull, Po],
                         capture_output=True, text=True, env=dict(os.environ, LC_ALL="C"))
    if Out.returncode != 0:
        raise AssertionError("msgfmt rejects %s:\n%s" % (Po, Out.stderr))
    return Out.stderr.strip().splitlines()[-1]


class ManTranslationsTest(unittest.TestCase):
    def testEveryParagraphIsTranslated(self):
        Catalogues = sorted(glob.glob(os.path.join(MAN, "po", "*.po")))
        self.assertNotEqual(Catalogues, [])
        with tempfile.TemporaryDirectory() as Folder:
            # The catalogues brought up to date with the English pages in a
            # copy, so that the source tree is never written.
            Copy = os.path.join(Folder, "man")
            shutil.copytree(MAN, Copy)
            subprocess.run(["po4a", "--no-translations", "--srcdir", ".", "--destdir", ".",
                            "po4a.cfg"], cwd=Copy, check=True, stdout=subprocess.DEVNULL)
            for Po in Catalogues:
                Name = os.path.basename(Po)
                with self.subTest(Name):
                    self.assertEqual(Statistics(Po), Statistics(os.path.join(Copy, "po", Name)),
                                     "man/po/%s is not up to date with the English pages: run "
                                     "scripts/update-messages.sh" % Name)
                    self.assertRegex(Statistics(Po), r"^\d+ translated messages\.$",
                                     "man/po/%s has untranslated or fuzzy paragraphs" % Name)


if __name__ == "__main__":
    unittest.main()
