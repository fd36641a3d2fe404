#!/usr/bin/env python3
"""Every option that `qorva-cli --help` and `qorva --help` list (in English
and in Japanese) is described in the program's manual page, English and
translated, and qorva-cli's options and settings in the README; the manual
page's list of settings gives the defaults that qorva-cli uses. A new option
or setting cannot be added without its documentation.

Environment: QORVA_CLI and QORVA_DESKTOP (the programs; the desktop program is
left out when QORVA_DESKTOP is not set), QORVA_MAN (the folder of the pages),
QORVA_MAN_TRANSLATED and QORVA_MAN_LANGUAGES (the built translated pages,
LANG/NAME.1, and their languages), QORVA_README.
"""
import os
import re
import subprocess
import tempfile
import unittest

CLI = os.environ.get("QORVA_CLI", "qorva-cli")
DESKTOP = os.environ.get("QORVA_DESKTOP")
MAN = os.environ.get("QORVA_MAN", "man")
TRANSLATED = os.environ.get("QORVA_MAN_TRANSLATED", "build/man")
LANGUAGES = os.environ.get("QORVA_MAN_LANGUAGES", "ja").split()
README = os.environ.get("QORVA_README", "README.md")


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


def Pages(Name):
    """The English page of a program and its translations: (language, path)."""
    return [("en", os.path.join(MAN, Name + ".1"))] + [
        (Language, os.path.join(TRANSLATED, Language, Name + ".1")) for Language in LANGUAGES]


def Help(Program, Lang="C"):
    return subprocess.run([Program, "--help"], check=True, capture_output=True, text=True,
                          env=dict(os.environ, LANG=Lang, LC_ALL="", LANGUAGE="")).stdout


def ShownSettings():
    """qorva-cli's settings without a settings file: name -> (value, origin)."""
    with tempfile.TemporaryDirectory() as Folder:
        Out = subprocess.run([CLI, "--show-settings", "-s", os.path.join(Folder, "none.ini")],
                             check=True, capture_output=True, text=True,
                             env=dict(os.environ, LANG="C")).stdout
    Settings = {}
    for Line in Out.splitlines():
        Match = re.match(r"([\w-]+)=(.*?)\s*# (.*)$", Line)
        if Match:
            Settings[Match.group(1)] = (Match.group(2), Match.group(3))
    return Settings


def ManSettings():
    """The entries of qorva-cli.1's SETTINGS section: setting name -> the text
    that describes its values."""
    Section = ManText(os.path.join(MAN, "qorva-cli.1")).split("\n.SH SETTINGS\n")[1]
    Section = Section.split("\n.SH ")[0]
    Entries = {}
    for Entry in Section.split("\n.TP\n")[1:]:
        Head, _, Body = Entry.partition("\n")
        Names = re.findall(r"[a-z][\w-]*", re.sub(r'^\.BR?\s+|"[^"]*"', " ", Head))
        for Name in Names:
            Entries[Name] = Body.split("\n.PP")[0].replace("\n", " ")
    return Entries


class ManPagesTest(unittest.TestCase):
    def testEveryHelpOptionIsInTheManualPages(self):
        Programs = [("qorva-cli", CLI)] + ([("qorva", DESKTOP)] if DESKTOP else [])
        for Name, Program in Programs:
            Options = HelpOptions(Help(Program))
            self.assertIn("--help", Options)
            # The Japanese help is a translation that lists the same options.
            Japanese = Help(Program, "ja_JP.UTF-8")
            self.assertNotEqual(Japanese, Help(Program), Name)
            self.assertEqual(HelpOptions(Japanese), Options, Name)
            for Language, Path in Pages(Name):
                with self.subTest(Name, language=Language):
                    Page = ManText(Path)
                    Missing = sorted(O for O in Options
                                     if not re.search(re.escape(O) + r"(?![\w-])", Page))
                    self.assertEqual(Missing, [], "options of %s --help missing from %s" % (Name, Path))

    def testPagesNameTheirProgram(self):
        for Name in ("qorva", "qorva-cli"):
            for Language, Path in Pages(Name):
                with self.subTest(Name, language=Language):
                    Page = ManText(Path)
                    self.assertRegex(Page, r"(?m)^\.TH %s 1 " % re.escape(Name.upper()))
                    self.assertIn("\n%s - " % Name, Page.replace("\\", ""))

    def testEveryOptionAndSettingIsInTheReadme(self):
        with open(README, encoding="utf-8") as F:
            Readme = F.read()
        Missing = sorted(O for O in HelpOptions(Help(CLI))
                         if not re.search(r"(?<![\w-])" + re.escape(O) + r"(?![\w-])", Readme))
        self.assertEqual(Missing, [], "options of qorva-cli --help missing from the README")
        Missing = sorted(Name for Name in ShownSettings() if "`%s`" % Name not in Readme)
        self.assertEqual(Missing, [], "settings of qorva-cli --show-settings missing from the README")

    def testSettingsSectionGivesTheDefaults(self):
        Entries = ManSettings()
        for Name, (Value, Origin) in ShownSettings().items():
            with self.subTest(Name):
                self.assertIn(Name, Entries, "setting missing from SETTINGS in qorva-cli.1")
                if Origin != "default":
                    continue
                # The first bracket of the entry: the default ("(on)", "(9)",
                # "(empty: 18 points)").
                Default = re.search(r"\(([^()]*)\)", Entries[Name])
                self.assertIsNotNone(Default, Entries[Name])
                Default = Default.group(1)
                if Value:
                    self.assertEqual(Default, Value, Entries[Name])
                else:
                    self.assertRegex(Default, r"^empty\b", Entries[Name])


if __name__ == "__main__":
    unittest.main()
