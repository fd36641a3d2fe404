#!/usr/bin/env python3
"""Builds the Debian package with cpack from the build tree (into a folder of
its own) and checks what it holds, its dependencies, its maintainer scripts
and, where lintian is installed, that lintian reports no error.

Environment: QORVA_BUILD (the build folder), QORVA_WITH_QT (ON when the
desktop program is built).
"""
import glob
import os
import shutil
import subprocess
import tempfile
import unittest

BUILD = os.environ.get("QORVA_BUILD", "build")
WITH_QT = os.environ.get("QORVA_WITH_QT", "OFF") == "ON"


class DebPackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.Folder = tempfile.mkdtemp(prefix="qorva-deb-")
        subprocess.run(["cpack", "-G", "DEB", "--config", os.path.join(BUILD, "CPackConfig.cmake"),
                        "-B", cls.Folder], check=True, stdout=subprocess.DEVNULL)
        Debs = glob.glob(os.path.join(cls.Folder, "qorva_*.deb"))
        assert len(Debs) == 1, Debs
        cls.Deb = Debs[0]

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.Folder)

    def Field(self, Name):
        return subprocess.run(["dpkg-deb", "-f", self.Deb, Name], check=True,
                              capture_output=True, text=True).stdout.strip()

    def testNameFollowsDebianConvention(self):
        Arch = subprocess.run(["dpkg", "--print-architecture"], check=True,
                              capture_output=True, text=True).stdout.strip()
        self.assertEqual(os.path.basename(self.Deb),
                         "qorva_%s_%s.deb" % (self.Field("Version"), Arch))

    def testHoldsProgramsDocumentationAndReaderFonts(self):
        Listing = subprocess.run(["dpkg-deb", "-c", self.Deb], check=True,
                                 capture_output=True, text=True).stdout
        Paths = {Line.split()[5] for Line in Listing.splitlines()}
        Expected = [
            "./usr/bin/qorva-cli", "./usr/share/man/man1/qorva-cli.1.gz",
            "./usr/share/man/ja/man1/qorva-cli.1.gz",
            "./usr/share/bash-completion/completions/qorva-cli",
            "./usr/share/doc/qorva/copyright", "./usr/share/doc/qorva/changelog.gz",
            "./usr/share/fonts/truetype/qorva/qorva-gothic.ttf",
            "./usr/share/fonts/truetype/qorva/qorva-mincho.ttf",
            "./usr/share/fontconfig/conf.avail/30-qorva-ms-fonts.conf",
            "./etc/fonts/conf.d/30-qorva-ms-fonts.conf",
            "./etc/ghostscript/cidfmap.d/80qorva.conf",
        ]
        if WITH_QT:
            Expected += ["./usr/bin/qorva", "./usr/share/man/man1/qorva.1.gz",
                         "./usr/share/man/ja/man1/qorva.1.gz",
                         "./usr/share/applications/qorva.desktop",
                         "./usr/share/icons/hicolor/scalable/apps/qorva.svg",
                         "./usr/share/doc/qorva/readme.txt"]
        self.assertEqual(sorted(set(Expected) - Paths), [])
        # The cidfmap names the fonts where the package puts them.
        Cidfmap = subprocess.run(
            "dpkg-deb --fsys-tarfile '%s' | tar -xO ./etc/ghostscript/cidfmap.d/80qorva.conf"
            % self.Deb, shell=True, check=True, capture_output=True, text=True).stdout
        self.assertIn("/MS-Mincho,Bold << /FileType /TrueType "
                      "/Path (/usr/share/fonts/truetype/qorva/qorva-mincho.ttf)", Cidfmap)

    def testDependsOnLibrariesOfTheProgramsAndTheUiFont(self):
        Depends = self.Field("Depends")
        for Package in ["libc6", "zlib1g", "libdeflate0", "fonts-ipafont-gothic", "libfontconfig1", "libfreetype6",
                        "libharfbuzz-subset0", "fonts-dejavu-core", "fonts-droid-fallback",
                        "fonts-nanum", "fonts-liberation2"] + (
                ["libqt6widgets6", "qt6-qpa-plugins"] if WITH_QT else []):
            self.assertIn(Package, Depends)

    def testFreeSoftwareOfTheProject(self):
        self.assertEqual(self.Field("Maintainer"),
                         "PDF Vellumark developers <qorva-maintainers@example.org>")
        Copyright = subprocess.run(
            "dpkg-deb --fsys-tarfile '%s' | tar -xO ./usr/share/doc/qorva/copyright" % self.Deb,
            shell=True, check=True, capture_output=True, text=True).stdout
        Ours = Copyright.split("\n\nFiles: ")[1]
        self.assertTrue(Ours.startswith("*\n"), Ours)
        self.assertIn("\nLicense: Expat\n Permission is hereby granted, free of charge,", Ours)

    @unittest.skipUnless(shutil.which("lintian"), "lintian is not installed")
    def testLintianReportsNoError(self):
        Out = subprocess.run(["lintian", "--no-tag-display-limit", self.Deb],
                             capture_output=True, text=True)
        Lines = Out.stdout.splitlines()
        self.assertEqual([Line for Line in Lines if Line.startswith("E:")], [])
        # Nothing about the maintainer field or the copyright file either.
        self.assertEqual([Line for Line in Lines if Line.startswith("W:") and
                          ("maintainer" in Line or "mail" in Line or "copyright" in Line)], [])
        # Nor about the description or what groff says of the manual pages.
        self.assertEqual([Line for Line in Lines if Line.startswith(("W:", "I:")) and
                          ("description" in Line or "groff" in Line or "manual-page" in Line)], [])

    def testDescriptionTellsWhatTheProgramsDo(self):
        Description = self.Field("Description")
        for Words in ["UTF-8", "UTF-16", "Shift-JIS", "EUC-JP", "ISO-2022-JP", "Windows-1252",
                      "embed", "folder", "highlight", "terminal", "English and Japanese"]:
            self.assertIn(Words, Description)
        self.assertNotIn("Shift-JIS Japanese or ASCII", Description)


if __name__ == "__main__":
    unittest.main()
