#!/usr/bin/env python3
"""End to end: qorva-cli writes a PDF in each Japanese face, poppler
(pdftoppm) and Ghostscript render it with the fonts, fontconfig rule and
cidfmap of the build tree, and the pages are checked for what a reader should
see: a run of spaces without ink, a glyph for each of "|", "~" and "∑"
(counted as mutool, which brings its own fonts, counts them), and a yen for
the byte 0x5C no wider than its half-width cell.

Environment: QORVA_CLI (the program), QORVA_FONTS (the build tree's fonts
folder with fonts.conf and ghostscript/cidfmap).
"""
import os
import shutil
import subprocess
import tempfile
import unittest

CLI = os.environ.get("QORVA_CLI", "qorva-cli")
FONTS = os.environ.get("QORVA_FONTS", "")
DPI = "100"

# Line 1: a character, forty spaces, a character. Line 2: | ~ ∑ (CP932).
# Line 3: the byte 0x5C.
TEXT = b"X" + b" " * 40 + b"X\n" + b"|~\x87\x94\n" + b"\\\n"

# Header, date, page number and frame off: only the two lines draw ink.
# The fonts named, not embedded: what the readers' own fonts draw.
SETTINGS = ("[GroupBox2]\nFntNameConbo={face}\nEmbedFonts=0\n[GroupBox3]\n"
            "CheckBox3=0\nCheckBox4=0\nCheckBox5=0\nCheckBox6=0\nCheckBox7=0\n")


def ReadPgm(Path):
    """Width, height and the grey bytes of a binary PGM (P5) file."""
    with open(Path, "rb") as F:
        Data = F.read()
    Fields, Pos = [], 2
    while len(Fields) < 3:
        while Data[Pos:Pos + 1].isspace():
            Pos += 1
        if Data[Pos:Pos + 1] == b"#":
            Pos = Data.index(b"\n", Pos)
            continue
        End = Pos
        while not Data[End:End + 1].isspace():
            End += 1
        Fields.append(int(Data[Pos:End]))
        Pos = End
    Width, Height = Fields[0], Fields[1]
    return Width, Height, Data[Pos + 1:Pos + 1 + Width * Height]


def TextLines(Width, Height, Pixels, Count=3, Threshold=128):
    """The inked columns of each of the page's text lines, split at the
    widest runs of blank rows (a glyph may have blank rows of its own, as a
    broken bar has)."""
    Rows = []
    for Y in range(Height):
        Columns = {X for X, V in enumerate(Pixels[Y * Width:(Y + 1) * Width]) if V < Threshold}
        if Columns:
            Rows.append((Y, Columns))
    Gaps = sorted(range(len(Rows) - 1), key=lambda I: Rows[I + 1][0] - Rows[I][0])[-(Count - 1):]
    Cuts = [0] + sorted(I + 1 for I in Gaps) + [len(Rows)]
    return [sorted(set().union(*(C for _, C in Rows[A:B]))) for A, B in zip(Cuts, Cuts[1:])]


def Clusters(Columns):
    """Groups of adjacent inked columns: one per glyph when glyphs stand
    apart, fewer when something draws over the gaps between them."""
    Groups = []
    for X in Columns:
        if Groups and X == Groups[-1][-1] + 1:
            Groups[-1].append(X)
        else:
            Groups.append([X])
    return Groups


class ReaderFontsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.Folder = tempfile.mkdtemp(prefix="qorva-fonts-")
        with open(os.path.join(cls.Folder, "line.txt"), "wb") as F:
            F.write(TEXT)
        cls.Env = dict(os.environ, FONTCONFIG_FILE=os.path.join(FONTS, "fonts.conf"))
        cls.Pdfs = {}
        for Face, Name in ((0, "gothic"), (1, "mincho")):
            Settings = os.path.join(cls.Folder, Name + ".ini")
            with open(Settings, "w") as F:
                F.write(SETTINGS.format(face=Face))
            Pdf = os.path.join(cls.Folder, Name + ".pdf")
            subprocess.run([CLI, "-f", "-q", "-s", Settings, "-o", Pdf,
                            os.path.join(cls.Folder, "line.txt")],
                           check=True, stdout=subprocess.DEVNULL)
            cls.Pdfs[Name] = Pdf

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.Folder)

    def Render(self, Tool, Pdf):
        """The page's two text lines as lists of inked columns."""
        Out = os.path.join(self.Folder, "%s-%s" % (Tool, os.path.basename(Pdf)))
        if Tool == "pdftoppm":
            subprocess.run(["pdftoppm", "-gray", "-r", DPI, "-singlefile", Pdf, Out],
                           check=True, env=self.Env)
            Out += ".pgm"
        elif Tool == "gs":
            Out += ".pgm"
            subprocess.run(["gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pgmraw",
                            "-r" + DPI, "-I" + os.path.join(FONTS, "ghostscript"),
                            "-sOutputFile=" + Out, Pdf],
                           check=True, env=self.Env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
        else:
            Out += ".pgm"
            subprocess.run(["mutool", "draw", "-q", "-r", DPI, "-c", "gray", "-o", Out, Pdf, "1"],
                           check=True)
        return TextLines(*ReadPgm(Out))

    def Renderers(self):
        return [Tool for Tool in ("pdftoppm", "gs") if shutil.which(Tool)]

    def testEachFaceResolvesToItsOwnFont(self):
        for Name, Family in (("gothic", "Qorva Gothic"), ("mincho", "Qorva Mincho")):
            Out = subprocess.run(["pdffonts", "-subst", self.Pdfs[Name]], check=True,
                                 env=self.Env, capture_output=True, text=True).stdout
            self.assertIn(Family, Out, Name)
            if shutil.which("gs"):
                # Ghostscript names the file it loads for the CID font. Its
                # Adobe-Japan1 entry comes first: the mincho for both faces.
                Log = subprocess.run(["gs", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=nullpage",
                                      "-I" + os.path.join(FONTS, "ghostscript"), self.Pdfs[Name]],
                                     check=True, capture_output=True, text=True).stdout
                Expected = "mincho" if Name == "mincho" else "(gothic|mincho)"
                self.assertRegex(Log, r"Loading CIDFont MS-\w+ .*qorva-%s\.ttf" % Expected)

    def testSpaceRunDrawsNoInk(self):
        for Tool in self.Renderers():
            for Name, Pdf in self.Pdfs.items():
                with self.subTest(tool=Tool, face=Name):
                    Groups = Clusters(self.Render(Tool, Pdf)[0])
                    # Only the two X: nothing drawn between them.
                    self.assertEqual(len(Groups), 2, Groups and [(G[0], G[-1]) for G in Groups])
                    # The blank between them is most of the line's 42 cells.
                    Gap = Groups[1][0] - Groups[0][-1]
                    self.assertGreater(Gap, 0.9 * (Groups[1][-1] - Groups[0][0]))

    def testBarTildeSumDrawAsMutoolDraws(self):
        for Name, Pdf in self.Pdfs.items():
            Expected = len(Clusters(self.Render("mutool", Pdf)[1]))
            self.assertEqual(Expected, 3, "mutool: | ~ ∑ as three glyphs")
            for Tool in self.Renderers():
                with self.subTest(tool=Tool, face=Name):
                    self.assertEqual(len(Clusters(self.Render(Tool, Pdf)[1])), Expected)


    def testYenFitsItsHalfWidthCell(self):
        for Tool in self.Renderers():
            for Name, Pdf in self.Pdfs.items():
                with self.subTest(tool=Tool, face=Name):
                    Lines = self.Render(Tool, Pdf)
                    Xs = Clusters(Lines[0])
                    # The two X of line 1 start 41 cells apart.
                    Cell = (Xs[-1][0] - Xs[0][0]) / 41
                    self.assertLess(Lines[2][-1] - Lines[2][0] + 1, Cell)


if __name__ == "__main__":
    unittest.main()
