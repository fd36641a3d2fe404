#!/usr/bin/env python3
"""Every option that `qorva-cli --help` and `qorva --help` list is described
in the program's manual page, so that a new option cannot be added without its
documentation.

Environment: QORVA_CLI and QORVA_DESKTOP (the programs; the desktop program is
left out when QORVA_DESKTOP is not set), QORVA_MAN (the folder of the pages).
"""
import os
import re
import subprocess
import unittest

CLI = os.environ.get("QORVA_CLI", "qorva-cli")
DESKTOP = os.environ.get("QORVA_DESKTOP")
MAN = os.environ.get("QORVA_MAN", "man")


def HelpOptions(Help):
    """The options named at the start of the help's option lines
    ("  -o, --output FILE     write ..."), up to the description."""
    Options = set()
    for Line in Help.splitlines():
        Match = re.match(r"\s+(-.*?)(\s{2,}|$)", Line)
        if Match:
            Options.update(re.findall(r"(?<![\w-])(--?[A-Za-z0-9][\w-]*)", Match.group(1)))
    return Options


def ManText(Path):
    """The page's source with groff's escaped hyphens and font changes undone."""
    with open(Path, encoding="utf-8") as F:
        Text = F.read()
    return re.sub(r"\\f[BIRP]", "", Text).replace("\\-", "-")


class ManPagesTest(unittest.TestCase):
    def testEveryHelpOptionIsInTheManualPage(self):
        Programs = [("qorva-cli", CLI)] + ([("qorva", DESKTOP)] if DESKTOP else [])
        for Name, Program in Programs:
            with self.subTest(Name):
                Help = subprocess.run([Program, "--help"], check=True, capture_output=True,
                                      text=True).stdout
                Options = HelpOptions(Help)
                self.assertIn("--help", Options)
                Page = ManText(os.path.join(MAN, Name + ".1"))
                Missing = sorted(O for O in Options
                                 if not re.search(re.escape(O) + r"(?![\w-])", Page))
                self.assertEqual(Missing, [], "options of %s --help missing from %s.1" % (Name, Name))

    def testPagesNameTheirProgram(self):
        for Name in ("qorva", "qorva-cli"):
            Page = ManText(os.path.join(MAN, Name + ".1"))
            self.assertRegex(Page, r"(?m)^\.TH %s 1 " % re.escape(Name.upper()))
            self.assertIn("\n%s - " % Name, Page.replace("\\", ""))


if __name__ == "__main__":
    unittest.main()
