#!/usr/bin/env python3
"""The CUPS filter qorvatopdf run as CUPS runs it (JOB USER TITLE COPIES
OPTIONS [FILE], the PDF on standard output, INFO:/ERROR: on standard error),
and through cupsfilter with the package's .convs file, which must win over
texttopdf.

Environment: QORVA_FILTER (the built filter), QORVA_CONVS (qorva.convs).
"""
import os
import re
import shutil
import subprocess
import tempfile
import unittest

FILTER = os.environ.get("QORVA_FILTER", "qorvatopdf")
CONVS = os.environ.get("QORVA_CONVS", "cups/qorva.convs")
CUPSFILTER = shutil.which("cupsfilter") or "/usr/sbin/cupsfilter"


def Sanitized(Program):
    """Whether Program is built with AddressSanitizer: cupsfilter gives its
    filters an environment of its own, without the leak checker's
    suppressions for what fontconfig keeps until the process ends."""
    try:
        Libraries = subprocess.run(["ldd", Program], capture_output=True, text=True).stdout
    except OSError:
        return False
    return "libasan" in Libraries

LINES = ["日本語のテキスト、一行目", "二行目 second line", "半角ｶﾀｶﾅ ①②"]
TEXT = "\n".join(LINES * 60) + "\n"  # three pages


def PdfInfo(Pdf):
    Out = subprocess.run(["pdfinfo", Pdf], capture_output=True, text=True, check=True).stdout
    return dict(re.findall(r"^([\w ]+):\s+(.*)$", Out, re.M))


def PdfText(Pdf):
    return subprocess.run(["pdftotext", "-enc", "UTF-8", Pdf, "-"], capture_output=True,
                          text=True, check=True).stdout


class FilterTest(unittest.TestCase):
    def setUp(self):
        self.Folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.Folder)
        self.Text = os.path.join(self.Folder, "file.txt")
        with open(self.Text, "w", encoding="utf-8") as F:
            F.write(TEXT)
        # A user's settings file that the filter must never read.
        Config = os.path.join(self.Folder, "config", "qorva")
        os.makedirs(Config)
        with open(os.path.join(Config, "qorva.ini"), "w") as F:
            F.write("[PageSetup]\nWatermark=USERSETTING\nNUp=8\n")
        self.Env = dict(os.environ, XDG_CONFIG_HOME=os.path.dirname(Config), LANG="C.UTF-8")

    def Run(self, Args, Input=None, **Env):
        Pdf = os.path.join(self.Folder, "out.pdf")
        with open(Pdf, "wb") as Out:
            R = subprocess.run(Args, stdin=Input, stdout=Out, stderr=subprocess.PIPE,
                               env=dict(self.Env, **Env), cwd=self.Folder)
        return R.returncode, R.stderr.decode("utf-8", "replace"), Pdf

    def CheckPdf(self, Pdf, Sheets, Size):
        self.assertEqual(subprocess.run(["qpdf", "--check", Pdf], capture_output=True).returncode, 0)
        Info = PdfInfo(Pdf)
        self.assertEqual(Info["Pages"], Sheets)
        self.assertTrue(Info["Page size"].startswith(Size), Info["Page size"])
        self.assertEqual(Info["Creator"], "PDF Vellumark - Text Edition v1.00")
        Text = PdfText(Pdf)
        for Line in LINES:
            self.assertIn(Line, Text)
        self.assertNotIn("USERSETTING", Text)
        return Text

    def testRunAsCupsRunsIt(self):
        Cases = [
            # options, sheets, sheet size
            ("number-up=2 PageSize=Letter page-ranges=1", "1", "792 x 612"),
            ("number-up=2 PageSize=Letter", "2", "792 x 612"),
            ("PageSize=A4 sides=two-sided-long-edge", "3", "595 x 842"),
            ("media=iso_a5_148x210mm cpi=12 prettyprint", "4", "420 x 595"),
            ("PageSize=Letter landscape columns=2 page-left=36 page-right=36", "2", "792 x 612"),
        ]
        for Options, Sheets, Size in Cases:
            with self.subTest(Options):
                Code, Err, Pdf = self.Run([FILTER, "1", "user", "A title", "1", Options, self.Text])
                self.assertEqual(Code, 0, Err)
                self.assertNotIn("ERROR:", Err)
                self.assertTrue(all(L.startswith(("INFO:", "DEBUG:")) for L in Err.splitlines()), Err)
                Text = self.CheckPdf(Pdf, Sheets, Size)
                self.assertIn("A title", Text)  # the job's title heads the pages
        # Standard input, and the encoding from CHARSET.
        Sjis = os.path.join(self.Folder, "sjis.txt")
        with open(Sjis, "wb") as F:
            F.write(TEXT.encode("cp932"))
        for Charset, Input in (("utf-8", self.Text), ("shift_jis", Sjis)):
            with self.subTest(Charset), open(Input, "rb") as In:
                Code, Err, Pdf = self.Run([FILTER, "2", "user", "t", "1", ""], In, CHARSET=Charset)
                self.assertEqual(Code, 0, Err)
                self.CheckPdf(Pdf, "3", "")
        _, _, Pdf = self.Run([FILTER, "1", "u", "t", "1", "sides=two-sided-long-edge", self.Text])
        with open(Pdf, "rb") as F:
            self.assertIn(b"/Duplex /DuplexFlipLongEdge", F.read())

    def testFailuresAreCupsErrors(self):
        Code, Err, _ = self.Run([FILTER, "1", "user", "t", "1", "", os.path.join(self.Folder, "none.txt")])
        self.assertEqual(Code, 1)
        self.assertRegex(Err, r"(?m)^ERROR: ")
        Code, Err, _ = self.Run([FILTER, "1"])
        self.assertEqual(Code, 1)
        Code, Err, _ = self.Run([FILTER, "1", "user", "t", "1", "page-ranges=9-12", self.Text])
        self.assertEqual(Code, 1)
        self.assertRegex(Err, r"(?m)^ERROR: ")

    @unittest.skipUnless(os.path.exists(CUPSFILTER), "cupsfilter is not installed")
    @unittest.skipIf(Sanitized(FILTER), "cupsfilter drops the sanitizer's suppressions")
    def testCupsfilterChoosesIt(self):
        # A CUPS of its own: the system's filters and types, ours added.
        Root = os.path.join(self.Folder, "cups")
        for Sub in ("filter", "mime", "etc"):
            os.makedirs(os.path.join(Root, Sub))
        for Name in os.listdir("/usr/lib/cups/filter"):
            if Name == "qorvatopdf":
                continue  # an installed package's: the built one is tested
            os.symlink(os.path.join("/usr/lib/cups/filter", Name), os.path.join(Root, "filter", Name))
        os.symlink(os.path.abspath(FILTER), os.path.join(Root, "filter", "qorvatopdf"))
        for Name in os.listdir("/usr/share/cups/mime"):
            shutil.copy(os.path.join("/usr/share/cups/mime", Name), os.path.join(Root, "mime"))
        shutil.copy(CONVS, os.path.join(Root, "mime"))
        Conf = os.path.join(Root, "cups-files.conf")
        with open(Conf, "w") as F:
            F.write("ServerBin %s\nDataDir %s\nServerRoot %s\n" % (Root, Root, os.path.join(Root, "etc")))
        Code, Err, Pdf = self.Run([CUPSFILTER, "-c", Conf, "-m", "application/pdf", "-o", "number-up=2",
                                   "-o", "PageSize=Letter", self.Text])
        self.assertEqual(Code, 0, Err)
        self.assertIn("qorvatopdf", Err)
        self.assertNotIn("texttopdf", Err)
        self.CheckPdf(Pdf, "2", "792 x 612")


if __name__ == "__main__":
    unittest.main()
