#!/usr/bin/env python3
"""The bash completion of qorva-cli offers every option of `qorva-cli --help`,
the values that --help lists for each option that takes a name, and every
setting name and value after --set.

Environment: QORVA_CLI (the program), QORVA_COMPLETION (the completion file).
"""
import os
import re
import shlex
import subprocess
import unittest

CLI = os.environ.get("QORVA_CLI", "qorva-cli")
COMPLETION = os.environ.get("QORVA_COMPLETION", "packaging/qorva-cli.bash")
BASH_COMPLETION = "/usr/share/bash-completion/bash_completion"


def Complete(Line):
    """What the completion offers at the end of Line, as typed."""
    # Split as bash splits it for completion: "=" is a word of its own.
    Words = re.findall(r"[^\s=]+|=", Line) + ([""] if Line[-1:] in (" ", "=") else [])
    Script = """
        source %s
        source %s
        COMP_WORDS=(%s)
        COMP_CWORD=%d
        COMP_LINE=%s
        COMP_POINT=${#COMP_LINE}
        _qorva_cli qorva-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}" 2>/dev/null
        printf '%%s\\n' "${COMPREPLY[@]}"
    """ % (BASH_COMPLETION, shlex.quote(COMPLETION),
           " ".join(shlex.quote(W) for W in Words), len(Words) - 1, shlex.quote(Line))
    Env = dict(os.environ, PATH=os.path.dirname(os.path.abspath(CLI)) + ":" + os.environ["PATH"])
    Out = subprocess.run(["bash", "-c", Script], check=True, capture_output=True, text=True,
                         env=Env).stdout
    return sorted(W for W in Out.split("\n") if W)


def HelpEntries():
    """(option names, value name, description) of each option of --help."""
    Help = subprocess.run([CLI, "--help"], check=True, capture_output=True, text=True).stdout
    Entries = []
    for Line in Help.splitlines():
        Match = re.match(r"\s+(-\S.*?)(\s{2,}(.*)|$)", Line)
        if Match:
            Names = re.findall(r"(?<![\w-])(--[a-z0-9][\w-]*)", Match.group(1))
            Value = re.search(r"--[\w-]+ ([A-Z][A-Z=]*)", Match.group(1))
            Entries.append([Names, Value.group(1) if Value else None, Match.group(3) or ""])
        elif Entries and Line.startswith(" " * 24):
            Entries[-1][2] += " " + Line.strip()
        else:
            Entries and Entries.append([[], None, ""])
    return [E for E in Entries if E[0]]


def ListedValues(Description):
    """The values a description lists: ": a, b or c (default ...)", at its
    end or before a semicolon."""
    Match = re.search(r": ([^:;()]*?) or ([^\s;()]+)( \(default [^)]*\))?(;|$)", Description)
    if not Match:
        return None
    return sorted(Match.group(1).split(", ") + [Match.group(2)])


@unittest.skipUnless(os.path.exists(BASH_COMPLETION), "bash-completion is not installed")
class CompletionTest(unittest.TestCase):
    def testEveryOptionIsOffered(self):
        Names = sorted(N for E in HelpEntries() for N in E[0])
        self.assertIn("--show-settings", Names)
        self.assertEqual(Complete("qorva-cli --"), Names)
        self.assertEqual(Complete("qorva-cli --no-hea"), ["--no-header"])

    def testTheValuesHelpListsAreOffered(self):
        Checked = 0
        for Names, Value, Description in HelpEntries():
            Values = ListedValues(Description)
            if Value is None or Values is None or Names[0] in ("--set", "--encoding"):
                continue
            with self.subTest(Names[0]):
                self.assertEqual(Complete("qorva-cli %s " % Names[0]), Values)
                Checked += 1
        self.assertGreater(Checked, 5)
        self.assertEqual(Complete("qorva-cli --encoding "),
                         ["auto", "cp932", "euc-jp", "iso-2022-jp", "utf-16", "utf-8",
                          "windows-1252"])
        self.assertEqual(Complete("qorva-cli --paper=a"), ["a3", "a4", "a5", "a6"])

    def testSetOffersNamesThenValues(self):
        Shown = subprocess.run([CLI, "--show-settings"], check=True, capture_output=True,
                               text=True).stdout
        Names = sorted(re.findall(r"(?m)^([a-z0-9-]+)=", Shown))
        self.assertEqual(Complete("qorva-cli --set "), sorted(N + "=" for N in Names))
        self.assertEqual(Complete("qorva-cli --set orientation=l"), ["landscape"])
        self.assertEqual(Complete("qorva-cli --set bold="), ["off", "on"])
        # On/off settings offer on and off, and no other setting does.
        for Name, Value in re.findall(r"(?m)^([a-z0-9-]+)=(\S*)", Shown):
            with self.subTest(Name):
                Offered = Complete("qorva-cli --set %s=" % Name)
                self.assertEqual(Offered == ["off", "on"], Value in ("on", "off"), Offered)
        # Each setting an option takes a listed value for offers the same values.
        for Names_, Value, Description in HelpEntries():
            Setting = Names_[0][2:]
            Values = ListedValues(Description)
            if Value and Values and Setting in Names:
                with self.subTest(Setting):
                    self.assertEqual(Complete("qorva-cli --set %s=" % Setting), Values)


if __name__ == "__main__":
    unittest.main()
