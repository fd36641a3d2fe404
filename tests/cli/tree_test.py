#!/usr/bin/env python3
"""End to end: qorva-cli converts a folder tree (hidden entries, a binary
file, a symbolic link loop, folders deeper than the outline's levels) with
-r and --contents; the outline is read back with pikepdf and must follow the
folders, and every line of the contents page must link to the first page of
its file, whose number it prints.

Environment: QORVA_CLI (the program).
"""
import os
import re
import subprocess
import tempfile
import unittest

import pikepdf

CLI = os.environ.get("QORVA_CLI", "qorva-cli")

TREE = {
    "proj/z.txt": b"z\n",
    "proj/a.txt": b"a\n" * 200,  # three pages
    "proj/.hidden/x.txt": b"x\n",
    "proj/obj.o": b"\x7fELF\x02\x01\x01\x00\x00\x00",
    "proj/sub/b.c": b"b\n",
    "proj/sub/deep/c.c": b"c\n",
    "proj/sub/deep/deeper/d.c": b"d\n",
    "proj/sub/deep/deeper/e/f.c": b"f\n",
}

# (level, title, page index) of every outline item, in order.
OUTLINE = [
    (0, "Contents", 0),
    (0, "proj", 1),
    (1, "a.txt", 1), (2, "1/3", 1), (2, "2/3", 2), (2, "3/3", 3),
    (1, "z.txt", 4), (2, "1/1", 4),
    (1, "sub", 5),
    (2, "b.c", 5), (3, "1/1", 5),
    (2, "deep", 6),
    (3, "c.c", 6), (4, "1/1", 6),
    (2, "deep/deeper", 7),
    (3, "d.c", 7), (4, "1/1", 7),
    (2, "deep/deeper/e", 8),
    (3, "f.c", 8), (4, "1/1", 8),
]


def Outline(Pdf):
    Index = {Page.objgen: I for I, Page in enumerate(Pdf.pages)}
    Items = []

    def Walk(Nodes, Level):
        for Node in Nodes:
            Items.append((Level, str(Node.title), Index[Node.destination[0].objgen]))
            Walk(Node.children, Level + 1)

    with Pdf.open_outline() as Root:
        Walk(Root.root, 0)
    return Items


def WordBoxes(Path, Page):
    """The words pdftotext finds on Page: (left, top, right, bottom, text)."""
    Html = subprocess.run(["pdftotext", "-bbox", "-f", str(Page), "-l", str(Page), Path, "-"],
                          capture_output=True, text=True, check=True).stdout
    return [(float(M[1]), float(M[2]), float(M[3]), float(M[4]), M[5])
            for M in re.finditer(r'<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" '
                                 r'xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>', Html)]


class Tree(unittest.TestCase):
    def setUp(self):
        self.Dir = tempfile.TemporaryDirectory()
        self.Path = self.Dir.name
        for Name, Bytes in TREE.items():
            os.makedirs(os.path.dirname(os.path.join(self.Path, Name)), exist_ok=True)
            with open(os.path.join(self.Path, Name), "wb") as F:
                F.write(Bytes)
        os.symlink("../..", os.path.join(self.Path, "proj/sub/deep/up"))

    def tearDown(self):
        self.Dir.cleanup()

    def Convert(self, *Args, Language="C.UTF-8"):
        # The messages' language names the contents page.
        Env = {K: V for K, V in os.environ.items() if K not in ("LANGUAGE", "LC_ALL", "LC_MESSAGES")}
        Env["LANG"] = Language
        Run = subprocess.run([CLI, "-q", "-s", "none.ini", *Args], cwd=self.Path,
                             capture_output=True, text=True, env=Env)
        self.assertEqual(Run.returncode, 0, Run.stderr)
        return Run

    def test_outline_follows_the_folders_and_contents_links_work(self):
        Run = self.Convert("-r", "--contents", "-o", "out.pdf", "proj")
        self.assertIn("proj/obj.o: looks binary", Run.stderr)
        self.assertIn("proj/sub/deep/up: a link to a folder that is taken already", Run.stderr)
        subprocess.run(["qpdf", "--check", os.path.join(self.Path, "out.pdf")], check=True,
                       capture_output=True)
        with pikepdf.open(os.path.join(self.Path, "out.pdf")) as Pdf:
            self.assertEqual(Outline(Pdf), OUTLINE)
            Index = {Page.objgen: I for I, Page in enumerate(Pdf.pages)}
            Links = [(float(A.Rect[3]), Index[A.Dest[0].objgen]) for A in Pdf.pages[0].Annots]
        # One link per file, top down, each to its file's first page.
        Firsts = [Page for Level, Title, Page in OUTLINE if "." in Title and Level > 0]
        self.assertEqual([Page for Top, Page in sorted(Links, reverse=True)], Firsts)
        Text = subprocess.run(["pdftotext", "-layout", "-f", "1", "-l", "1",
                               os.path.join(self.Path, "out.pdf"), "-"],
                              capture_output=True, text=True, check=True).stdout
        Lines = [L.split() for L in Text.splitlines() if L.strip().startswith("proj/")]
        self.assertEqual([L[0] for L in Lines],
                         ["proj/a.txt", "proj/z.txt", "proj/sub/b.c", "proj/sub/deep/c.c",
                          "proj/sub/deep/deeper/d.c", "proj/sub/deep/deeper/e/f.c"])
        # The number printed is the page's own (contents page included).
        self.assertEqual([int(L[-1]) for L in Lines], [Page + 1 for Page in Firsts])

    def test_each_contents_link_covers_its_own_line(self):
        # A link rectangle that lies a line off the entry it belongs to
        # leads a click on one file's line to the next file.
        self.Convert("-r", "--contents", "-o", "out.pdf", "proj")
        with pikepdf.open(os.path.join(self.Path, "out.pdf")) as Pdf:
            Index = {Page.objgen: I for I, Page in enumerate(Pdf.pages)}
            Height = float(Pdf.pages[0].MediaBox[3])
            # Top down, as pdftotext measures: (left, top, right, bottom, page).
            Links = [(float(A.Rect[0]), Height - float(A.Rect[3]), float(A.Rect[2]),
                      Height - float(A.Rect[1]), Index[A.Dest[0].objgen])
                     for A in Pdf.pages[0].Annots]
        Words = WordBoxes(os.path.join(self.Path, "out.pdf"), 1)
        Firsts = {Title: Page for Level, Title, Page in OUTLINE if "." in Title and Level > 0}
        Entries = [W for W in Words if W[4].startswith("proj/")]
        self.assertEqual(len(Entries), len(Links))
        for Left, Top, Right, Bottom, Text in Entries:
            with self.subTest(Entry=Text):
                X, Y = (Left + Right) / 2, (Top + Bottom) / 2
                Hit = [L for L in Links if L[0] <= X <= L[2] and L[1] <= Y <= L[3]]
                self.assertEqual([L[4] for L in Hit], [Firsts[Text.rsplit("/", 1)[1]]])
                # The whole line: from the name's start to the page number.
                self.assertLessEqual(Hit[0][0], Left)
                self.assertGreaterEqual(Hit[0][3], Bottom - 1)
                self.assertLessEqual(Hit[0][1], Top + 1)

    def test_folder_named_by_a_dot_is_captioned_by_its_name(self):
        # "." (or "..", or a trailing slash) stands for a folder that has a
        # name of its own: the outline and the contents page use that name.
        Inside = os.path.join(self.Path, "proj")
        for Spelling in (".", "./", "sub/..", "sub/../"):
            with self.subTest(Spelling=Spelling):
                Env = {K: V for K, V in os.environ.items()
                       if K not in ("LANGUAGE", "LC_ALL", "LC_MESSAGES")}
                Env["LANG"] = "C.UTF-8"
                Run = subprocess.run([CLI, "-q", "-f", "-s", "none.ini", "-r", "--contents", "-o",
                                      "../dot.pdf", Spelling], cwd=Inside,
                                     capture_output=True, text=True, env=Env)
                self.assertEqual(Run.returncode, 0, Run.stderr)
                with pikepdf.open(os.path.join(self.Path, "dot.pdf")) as Pdf:
                    self.assertEqual(Outline(Pdf)[1], (0, "proj", 1))
                Text = subprocess.run(["pdftotext", "-layout", "-f", "1", "-l", "1",
                                       os.path.join(self.Path, "dot.pdf"), "-"],
                                      capture_output=True, text=True, check=True).stdout
                self.assertIn("proj/a.txt ", Text)
                self.assertNotIn("./", Text)

    def test_long_japanese_names_are_cut_between_characters(self):
        # A name too long for its contents line loses its start, "..." in
        # its place; the cut falls between two characters, in the Japanese
        # face's two-byte code and in a Western face's fallback characters.
        Name = "日本語の長いファイル名と漢字かなカナ混じりの説明" * 3 + ".txt"
        Folder = os.path.join(self.Path, "proj", "資料フォルダーの長い名前")
        os.makedirs(Folder)
        with open(os.path.join(Folder, Name), "w") as F:
            F.write("x\n")
        Full = "proj/資料フォルダーの長い名前/" + Name
        for Face in ("gothic", "mincho", "courier", "helvetica"):
            with self.subTest(Face=Face):
                self.Convert("-f", "-r", "--contents", "--font", Face, "-o", "long.pdf", "proj")
                Text = subprocess.run(["pdftotext", "-enc", "UTF-8", "-layout", "-f", "1", "-l",
                                       "1", os.path.join(self.Path, "long.pdf"), "-"],
                                      capture_output=True, text=True, check=True).stdout
                Shown = [L.split()[0] for L in Text.splitlines() if L.strip().startswith("...")]
                self.assertEqual(len(Shown), 1, Text)
                Rest = Shown[0][3:]
                self.assertGreater(len(Rest), 10)
                self.assertTrue(Full.endswith(Rest), Shown[0])

    def test_contents_title_follows_the_message_language(self):
        # In every face: the title on the page, in the header and in the outline.
        for Language, Title in (("C.UTF-8", "Contents"), ("ja_JP.UTF-8", "目次")):
            for Face in ("gothic", "courier"):
                with self.subTest(Language=Language, Face=Face):
                    self.Convert("-f", "--contents", "--font", Face, "-o", "c.pdf", "proj/z.txt",
                                 Language=Language)
                    with pikepdf.open(os.path.join(self.Path, "c.pdf")) as Pdf:
                        self.assertEqual(Outline(Pdf)[0], (0, Title, 0))
                    Text = subprocess.run(["pdftotext", "-f", "1", "-l", "1",
                                           os.path.join(self.Path, "c.pdf"), "-"],
                                          capture_output=True, text=True, check=True).stdout
                    self.assertEqual(Text.count(Title), 2, Text)

    def test_contents_pages_take_the_templates(self):
        # The contents pages' own counts and the tree's relative paths.
        with open(os.path.join(self.Path, "t.ini"), "w") as F:
            F.write("[PageSetup]\nHeaderCenter=<{relpath}>\nFooterRight={page}/{pages} of {docpages}\n")
        Run = subprocess.run([CLI, "-q", "-s", "t.ini", "-r", "--contents", "-o", "t.pdf", "proj"],
                             cwd=self.Path, capture_output=True, text=True)
        self.assertEqual(Run.returncode, 0, Run.stderr)
        Pages = [subprocess.run(["pdftotext", "-f", str(N), "-l", str(N),
                                 os.path.join(self.Path, "t.pdf"), "-"],
                                capture_output=True, text=True, check=True).stdout
                 for N in (1, 2, 9)]
        self.assertIn("1/1 of 9", Pages[0])
        self.assertIn("<a.txt>", Pages[1])
        self.assertIn("1/3 of 9", Pages[1])
        self.assertIn("<sub/deep/deeper/e/f.c>", Pages[2])

    def test_without_the_options_the_outline_is_flat(self):
        self.Convert("-o", "flat.pdf", "proj/sub/deep")
        with pikepdf.open(os.path.join(self.Path, "flat.pdf")) as Pdf:
            self.assertEqual(Outline(Pdf), [(0, "c.c", 0), (1, "1/1", 0)])
            self.assertNotIn("/Annots", Pdf.pages[0])


if __name__ == "__main__":
    unittest.main()
