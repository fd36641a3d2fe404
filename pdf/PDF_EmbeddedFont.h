// A TrueType font embedded as a subset: a Type0 font whose CIDFontType2
// descendant numbers its characters by the font's own glyph numbers (or, with
// a byte encoding, by their codes), with
// its widths, a ToUnicode map and the subset font program. The font file is
// read when the font is opened; only the glyphs used and their characters
// are kept until the document is saved, when the subset is made and written.
#pragma once

#include "pdf/PDF_Types.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TPDFEmbeddedFont {
public:
    // Face Index of the font file at Path; it must have TrueType outlines.
    // Throws Exception when the file cannot be read as such a font.
    TPDFEmbeddedFont(const std::string& Path, int Index);
    ~TPDFEmbeddedFont();
    TPDFEmbeddedFont(const TPDFEmbeddedFont&) = delete;
    TPDFEmbeddedFont& operator=(const TPDFEmbeddedFont&) = delete;

    // The glyph of C, 0 when the font has none.
    uint16_t Glyph(char32_t C) const;
    // The advance of a glyph in 1/1000 of the font size.
    int Advance(uint16_t Glyph) const;
    const std::string& PostScriptName() const { return PostScriptName_; }
    // The style the font stands for. Synthetic: its glyphs lack that style
    // (Japanese faces have no bold or italic forms), so the canvas draws it
    // (bold as outlines filled and stroked, italic slanted).
    void SetStyle(bool Bold, bool Italic, bool Synthetic);
    bool StandsForBold() const { return Bold_; }
    bool StandsForItalic() const { return Italic_; }
    bool SyntheticStyle() const { return Synthetic_; }
    // The width of Codes (as the font's text is written: glyph numbers, or
    // codes of the byte encoding) in 1/1000 of the font size, as /W gives it.
    int64_t TextUnits(std::string_view Codes) const;

    // Identity-H: every character is the two-byte number of its glyph.
    // Appends the code of C to Codes (glyph 0 when the font lacks it) and
    // keeps the glyph for the subset and C for the ToUnicode map. A second
    // character drawn with a glyph already used for another one (〜 and ～
    // in many Japanese fonts) gets a number of its own past the font's
    // glyphs, mapped to that glyph by a CIDToGIDMap, so that each character
    // is given back as itself.
    void AppendCode(char32_t C, std::string& Codes);

    // A glyph as the shaper places it: its cluster (the index of the
    // cluster's first character in the shaped text), advance and offsets in
    // 1/1000 of the font size.
    struct TShapedGlyph {
        uint16_t Glyph;
        uint32_t Cluster;
        double Advance, XOffset, YOffset;
    };
    // Shapes Text (one script, one direction) with the font's layout
    // tables: the glyphs in visual order (left to right).
    std::vector<TShapedGlyph> Shape(std::u32string_view Text, bool RightToLeft) const;
    // The middle of the glyph's ink from its origin, in 1/1000 of the size.
    double InkCenter(uint16_t Glyph) const;
    // Appends the code of a glyph the shaper chose to Codes; copying it
    // gives back Text (the whole cluster for a ligature, nothing for the
    // further glyphs of a cluster).
    void AppendGlyph(uint16_t Glyph, std::u32string_view Text, std::string& Codes);

    // A byte encoding instead of Identity-H, for text whose bytes are
    // already those of a single- or double-byte code page: a byte for which
    // LeadBytes holds true starts a two-byte code, every other byte is one
    // code, and Characters gives the character of each code (0: none). The
    // text is then written as it is; UseCodes records what it holds.
    // With HalfWidth > 0 every one-byte code is HalfWidth wide and every
    // two-byte code twice that (a grid of cells), whatever the glyph's own
    // advance; otherwise the glyphs' advances count.
    void SetByteEncoding(const std::array<bool, 256>& LeadBytes,
                         std::function<char32_t(uint16_t Code)> Characters, int HalfWidth = 0);
    bool HasByteEncoding() const { return ByteEncoding_ != nullptr; }
    // Records the codes of Text (byte encoding only).
    void UseCodes(std::string_view Text);
    // The character of a code of the byte encoding (0: none).
    char32_t CharacterOfCode(uint16_t Code) const;
    // Byte encoding: the offset in Text (codes, from the start of one) of
    // the first code at or after From whose character the font has no glyph
    // for (∑ of CP932 in the IPA fonts), and that code in Code; Text.size()
    // when there is none. Control characters and the private use area do
    // not count. The codes are worked out once, at the first call.
    size_t FindLackingCode(std::string_view Text, size_t From, uint16_t& Code) const;

    // The objects this font takes: Type0 font, CID font, descriptor, font
    // program, ToUnicode map, and with a byte encoding its CMap.
    int ObjectCount() const { return ByteEncoding_ ? 6 : 5; }
    // Writes them under the numbers First, First + 1, ... (reserved before),
    // the Type0 font, named Name, first.
    void WriteObjects(TStream& Stream, TPDFObjMemManager& Table, int32_t First,
                      const std::string& Name);

private:
    struct TFace;
    struct TByteEncoding;
    // Adds the glyphs of the codes used to the glyph set (byte encoding).
    void UseEncodedGlyphs();
    std::string CodeSpaceRanges() const;
    // Calls Visit with every code used so far and its hexadecimal digits.
    void ForEachUsedCode(const std::function<void(uint16_t Code, const std::string& Hex)>& Visit) const;
    std::string SubsetTag() const;
    std::string FontProgram() const;
    std::string WidthArray() const;
    std::string ToUnicodeMap() const;
    // The number under which C, drawn with Glyph, is written.
    uint16_t CodeOf(uint16_t Glyph, std::u32string_view Text);
    // The text copying the glyph's own number gives back.
    std::u32string PlainText(uint16_t Glyph) const;
    // The CIDToGIDMap stream's data (two bytes a CID), for a byte encoding
    // or a font with characters sharing a glyph.
    std::string CidToGidMap() const;
    // The glyph of a code's character (byte encoding), 0 when none.
    uint16_t GlyphOfCode(uint16_t Code) const;
    // Works out the codes without a glyph (once).
    void FindLackingCodes() const;
    std::string EncodingCMap(const std::string& CMapName) const;

    std::unique_ptr<TFace> Face_;
    std::unique_ptr<TByteEncoding> ByteEncoding_;
    std::string Path_;
    int Index_;
    bool Bold_ = false;
    bool Italic_ = false;
    bool Synthetic_ = false;
    std::string PostScriptName_;
    std::map<uint16_t, char32_t> Used_; // glyph -> its character (0: none known)
    // CIDs past the font's glyphs, of characters whose glyph was used for
    // another character first: CID -> glyph and character.
    std::map<uint16_t, std::pair<uint16_t, std::u32string>> Shared_;
    std::map<std::pair<uint16_t, std::u32string>, uint16_t> SharedCids_; // the reverse
    // Glyphs first drawn for a text other than one character (a ligature,
    // a further glyph of a cluster): glyph -> that text.
    std::map<uint16_t, std::u32string> GlyphTexts_;
    struct TShaper;
    mutable std::unique_ptr<TShaper> Shaper_; // made at the first Shape
};
