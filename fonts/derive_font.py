#!/usr/bin/env python3
"""Derives one of the package's fonts from an IPA font: the glyphs and their
metrics are the original's; only the names and the cmap differ.

- The names become the given family and PostScript name (the IPA font
  licence allows derived fonts only under a name of their own).
- The cmap gains the code points of fonts/cmap-additions.txt that the
  original lacks or draws with another width, each mapped to the glyph of
  its stand-in, so that readers
  which reach a glyph through a CID's Unicode value (poppler, Ghostscript)
  find one for every code of 90ms-RKSJ-H.
- For the few CIDs that Ghostscript has no Unicode value for, and so draws
  the glyph whose index is the CID, the right glyph is moved to that index
  (swapped with the glyph there; every table follows the glyphs by name).

Replacing the derived font by the original (ipag.ttf, ipam.ttf) gives back the
IPA font's own drawing, with the boxes of the codes it lacks.

Usage: derive_font.py SOURCE.ttf OUTPUT.ttf --family NAME --family-ja NAME
                      --postscript NAME --additions cmap-additions.txt
"""
import argparse
import sys

from fontTools.ttLib import TTFont

ENGLISH, JAPANESE = 0x409, 0x411


def ReadAdditions(Path):
    """The (code point, stand-in code point) pairs and the (glyph index,
    code point) placements of the additions file."""
    Pairs, Placements = [], []
    with open(Path, encoding="ascii") as F:
        for Line in F:
            Fields = Line.split("#", 1)[0].split()
            if len(Fields) != 2:
                continue
            if Fields[0].startswith("@"):
                Placements.append((int(Fields[0][1:]), int(Fields[1], 16)))
            else:
                Pairs.append((int(Fields[0], 16), int(Fields[1], 16)))
    return Pairs, Placements


def AddCodePoints(Font, Pairs):
    """Maps each code point to its stand-in's glyph in every Unicode subtable
    that can hold it, where the font lacks the code point or draws it with
    another width (U+00A5 is a full-width yen in the IPA fonts, while the
    byte 0x5C that readers look up as U+00A5 is half-width); returns how many
    were mapped."""
    Best = Font.getBestCmap()
    Advance = Font["hmtx"].metrics
    Added = 0
    for CodePoint, StandIn in Pairs:
        if StandIn not in Best:
            continue
        if CodePoint in Best and Advance[Best[CodePoint]][0] == Advance[Best[StandIn]][0]:
            continue
        Glyph = Best[StandIn]
        for Table in Font["cmap"].tables:
            if Table.isUnicode() and (CodePoint <= 0xFFFF or Table.format in (12, 13)):
                Table.cmap[CodePoint] = Glyph
        Added += 1
    return Added


def PlaceGlyphs(Font, Placements):
    """Swaps the glyph of each code point to the given index. Every table is
    decompiled first, so that all of them are written anew in the new order."""
    Best = Font.getBestCmap()
    for Tag in Font.keys():
        if Tag != "GlyphOrder":
            Font[Tag]
    Order = list(Font.getGlyphOrder())
    for Index, CodePoint in Placements:
        if CodePoint not in Best or Index >= len(Order):
            continue
        Glyph = Best[CodePoint]
        Here = Order.index(Glyph)
        Order[Here], Order[Index] = Order[Index], Glyph
    for Index, CodePoint in Placements:
        if CodePoint in Best and Index < len(Order) and Order[Index] != Best[CodePoint]:
            sys.exit("derive_font: glyph of U+%04X not at index %d" % (CodePoint, Index))
    Font.setGlyphOrder(Order)
    Font["glyf"].glyphOrder = Order


def Rename(Font, Family, FamilyJa, PostScript):
    Name = Font["name"]
    Version = Name.getDebugName(5) or "Version 1.0"
    Copyright = Name.getDebugName(0) or ""
    LicenceUrl = Name.getDebugName(13) or ""
    # Every record that names the original goes; the copyright notice and the
    # licence stay.
    Name.names = [N for N in Name.names if N.nameID in (0, 7, 8, 9, 11, 12, 13, 14)
                  and N.platformID == 3]
    Name.setName(Copyright, 0, 3, 1, ENGLISH)
    Name.setName(LicenceUrl, 13, 3, 1, ENGLISH)
    Name.setName(LicenceUrl, 14, 3, 1, ENGLISH)
    Records = {
        1: Family,
        2: "Regular",
        3: "%s %s (derived from the IPA font for PDF Vellumark)" % (PostScript, Version),
        4: Family,
        5: Version,
        6: PostScript,
    }
    for NameId, Text in Records.items():
        Name.setName(Text, NameId, 3, 1, ENGLISH)
        Name.setName(Text, NameId, 1, 0, 0)
    for NameId in (1, 4):
        Name.setName(FamilyJa, NameId, 3, 1, JAPANESE)
    Name.setName("Regular", 2, 3, 1, JAPANESE)


def main():
    Parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    Parser.add_argument("source")
    Parser.add_argument("output")
    Parser.add_argument("--family", required=True)
    Parser.add_argument("--family-ja", required=True)
    Parser.add_argument("--postscript", required=True)
    Parser.add_argument("--additions", required=True)
    Args = Parser.parse_args()

    Font = TTFont(Args.source)
    Pairs, Placements = ReadAdditions(Args.additions)
    Added = AddCodePoints(Font, Pairs)
    PlaceGlyphs(Font, Placements)
    Rename(Font, Args.family, Args.family_ja, Args.postscript)
    Font.save(Args.output)
    print("%s: %d code points mapped" % (Args.output, Added), file=sys.stderr)


if __name__ == "__main__":
    main()
