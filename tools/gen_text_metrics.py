#!/usr/bin/env python3
"""Writes platform/TextMetricsTables.inc: the widths of Helvetica and
Times-Roman (as used for "Arial" and "Times New Roman") for every byte, looked
up by the byte's WinAnsiEncoding glyph. The widths come from the AFM files of
Debian's fonts-urw-base35 (Nimbus Sans and Nimbus Roman are metric-identical
to the standard PDF fonts). A byte without a glyph in WinAnsiEncoding gets 0.

Usage: tools/gen_text_metrics.py [--fonts FOLDER] [--output FILE]
"""
import argparse
import os
import sys

ASCII_NAMES = (
    "space exclam quotedbl numbersign dollar percent ampersand quotesingle "
    "parenleft parenright asterisk plus comma hyphen period slash "
    "zero one two three four five six seven eight nine colon semicolon less equal greater question "
    "at A B C D E F G H I J K L M N O "
    "P Q R S T U V W X Y Z bracketleft backslash bracketright asciicircum underscore "
    "grave a b c d e f g h i j k l m n o "
    "p q r s t u v w x y z braceleft bar braceright asciitilde"
).split()

HIGH_NAMES = {
    0x80: "Euro", 0x82: "quotesinglbase", 0x83: "florin", 0x84: "quotedblbase",
    0x85: "ellipsis", 0x86: "dagger", 0x87: "daggerdbl", 0x88: "circumflex",
    0x89: "perthousand", 0x8A: "Scaron", 0x8B: "guilsinglleft", 0x8C: "OE",
    0x8E: "Zcaron", 0x91: "quoteleft", 0x92: "quoteright", 0x93: "quotedblleft",
    0x94: "quotedblright", 0x95: "bullet", 0x96: "endash", 0x97: "emdash",
    0x98: "tilde", 0x99: "trademark", 0x9A: "scaron", 0x9B: "guilsinglright",
    0x9C: "oe", 0x9E: "zcaron", 0x9F: "Ydieresis",
    0xA0: "space", 0xAD: "hyphen",
}

LATIN1_NAMES = (
    # 0xA1-0xAC
    "exclamdown cent sterling currency yen brokenbar section dieresis copyright "
    "ordfeminine guillemotleft logicalnot "
    # 0xAE-0xFF
    "registered macron degree plusminus twosuperior threesuperior acute mu "
    "paragraph periodcentered cedilla onesuperior ordmasculine guillemotright "
    "onequarter onehalf threequarters questiondown "
    "Agrave Aacute Acircumflex Atilde Adieresis Aring AE Ccedilla "
    "Egrave Eacute Ecircumflex Edieresis Igrave Iacute Icircumflex Idieresis "
    "Eth Ntilde Ograve Oacute Ocircumflex Otilde Odieresis multiply "
    "Oslash Ugrave Uacute Ucircumflex Udieresis Yacute Thorn germandbls "
    "agrave aacute acircumflex atilde adieresis aring ae ccedilla "
    "egrave eacute ecircumflex edieresis igrave iacute icircumflex idieresis "
    "eth ntilde ograve oacute ocircumflex otilde odieresis divide "
    "oslash ugrave uacute ucircumflex udieresis yacute thorn ydieresis"
).split()


def win_ansi_encoding():
    names = [None] * 256
    for i, name in enumerate(ASCII_NAMES):
        names[0x20 + i] = name
    for code, name in HIGH_NAMES.items():
        names[code] = name
    codes = list(range(0xA1, 0xAD)) + list(range(0xAE, 0x100))
    assert len(codes) == len(LATIN1_NAMES)
    for code, name in zip(codes, LATIN1_NAMES):
        names[code] = name
    return names


def read_afm_widths(path):
    widths = {}
    with open(path, encoding="latin-1") as f:
        in_metrics = False
        for line in f:
            if line.startswith("StartCharMetrics"):
                in_metrics = True
            elif line.startswith("EndCharMetrics"):
                break
            elif in_metrics:
                fields = {}
                for item in line.split(";"):
                    parts = item.split()
                    if len(parts) >= 2:
                        fields[parts[0]] = parts[1]
                if "N" in fields and "WX" in fields:
                    widths[fields["N"]] = int(round(float(fields["WX"])))
    return widths


def find_afm(folder, name):
    for root, _dirs, files in os.walk(folder):
        if name in files:
            return os.path.join(root, name)
    sys.exit(f"{name} not found under {folder} (install fonts-urw-base35)")


def table(cname, comment, widths, encoding):
    values = []
    for code in range(256):
        glyph = encoding[code]
        if glyph is None:
            values.append(0)
        elif glyph in widths:
            values.append(widths[glyph])
        else:
            sys.exit(f"glyph {glyph} missing for {cname}")
    lines = [f"// {comment}", f"constexpr unsigned short {cname}[256] = {{"]
    for row in range(0, 256, 16):
        lines.append("    " + ", ".join(f"{v:4d}" for v in values[row:row + 16])
                     + f",  // 0x{row:02X}")
    lines.append("};")
    return "\n".join(lines)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--fonts", default="/usr/share/fonts")
    parser.add_argument("--output", default=os.path.join(here, "..", "platform", "TextMetricsTables.inc"))
    args = parser.parse_args()

    encoding = win_ansi_encoding()
    sans = find_afm(args.fonts, "NimbusSans-Regular.afm")
    roman = find_afm(args.fonts, "NimbusRoman-Regular.afm")
    text = "\n".join([
        "// Generated by tools/gen_text_metrics.py from the AFM files of fonts-urw-base35.",
        "// Widths in 1/1000 of the font size, indexed by the WinAnsiEncoding byte;",
        "// 0 where the encoding has no glyph. Do not edit by hand.",
        "",
        table("kHelveticaWidths", "Helvetica (NimbusSans-Regular)", read_afm_widths(sans), encoding),
        "",
        table("kTimesRomanWidths", "Times-Roman (NimbusRoman-Regular)", read_afm_widths(roman), encoding),
        "",
    ])
    with open(args.output, "w", encoding="ascii", newline="\n") as f:
        f.write(text)


if __name__ == "__main__":
    main()
