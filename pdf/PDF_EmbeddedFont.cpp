/*
 * Embeds a TrueType font in a PDF as a Type0 font over a CIDFontType2 subset, using FreeType for
 * glyph lookup and metrics and HarfBuzz for shaping and subsetting. Text reaches it in one of two
 * ways. As glyph codes, each two bytes naming a glyph id, it is appended through AppendCode or
 * AppendGlyph. After SetByteEncoding, it comes as the one- and two-byte codes of a byte encoding
 * that UseCodes marks as used. Used_, GlyphTexts_ and the shared CIDs record which glyphs stand
 * for which text, and a glyph used for more than one text gets extra CIDs past the face's glyph
 * count. WriteObjects builds from these the widths, the CIDToGIDMap, the ToUnicode and encoding
 * CMaps and the subset font program.
 */
#include "pdf/PDF_EmbeddedFont.h"

#include "platform/Messages.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H
#include <hb-subset.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

namespace {

// Thrown by FontProgram both when no subset comes out and when the subset is empty; %1 takes the
// font's path.
constexpr const char* kNoSubset = TrNoop("cannot make a subset of the font %1");

// Writes an object under a number reserved before.
void WriteReservedObject(TStream& Stream, TPDFObjMemManager& Table, int32_t Number,
                         std::string_view Body)
{
    // The cross-reference offset is taken before anything is written, so it points at "N 0 obj";
    // object numbers count from 1, so object N sits in Items[N - 1].
    Table.Items[Number - 1] = static_cast<int32_t>(Stream.Position());
    Stream.WriteText(IntToStr(Number) + " 0 obj\n");
    Stream.WriteText(Body);
    Stream.WriteText("endobj\n");
}

// A stream object, Flate-compressed; Extra goes into its dictionary.
void WriteStreamObject(TStream& Stream, TPDFObjMemManager& Table, int32_t Number,
                       std::string_view Data, const std::string& Extra)
{
    // Compressing first gives the byte count that /Length needs before the stream is written;
    // Extra must begin with a space, as " /Length1 ..." does.
    TMemoryStream Packed;
    CompressStream(Data, Packed, pdfMax);
    Table.Items[Number - 1] = static_cast<int32_t>(Stream.Position());
    Stream.WriteText(IntToStr(Number) + " 0 obj\n<< /Length "
                     + IntToStr(static_cast<int64_t>(Packed.View().size()))
                     + " /Filter /FlateDecode" + Extra + " >>\nstream\n");
    Stream.WriteText(Packed.View());
    Stream.WriteText("\nendstream\nendobj\n");
}

// Four hexadecimal digits.
std::string Hex4(uint32_t Value)
{
    // Each pass puts the lowest nibble into the last free place, so Hex4(0x1F) gives "001F"; bits
    // above the sixteenth are dropped.
    static const char Digits[] = "0123456789ABCDEF";
    std::string Out(4, '0');
    for (int I = 3; I >= 0; --I) {
        Out[static_cast<size_t>(I)] = Digits[Value & 15];
        Value >>= 4;
    }
    return Out;
}

// The UTF-16BE hexadecimal digits of C.
std::string Utf16Hex(char32_t C)
{
    if (C < 0x10000)
        return Hex4(C);
    // Outside the Basic Multilingual Plane the character becomes a surrogate pair: U+1F600 less
    // 0x10000 is 0xF600, whose top ten bits 0x3D give D83D and whose low ten bits 0x200 give DE00.
    C -= 0x10000;
    return Hex4(0xD800 + (C >> 10)) + Hex4(0xDC00 + (C & 0x3FF));
}

std::string Utf16Hex(std::u32string_view Text)
{
    std::string Out;
    for (const char32_t C : Text)
        Out += Utf16Hex(C);
    return Out;
}

// A CMap program: its character collection, name, type, code space and the
// mappings in sections of at most 100 lines ("N beginbfchar" ...).
std::string CMapText(const std::string& SystemInfo, const std::string& Name, int Type,
                     const std::string& CodeSpace, const std::string& Section,
                     const std::vector<std::string>& Lines)
{
    std::string Out = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << " + SystemInfo + " >> def\n/CMapName /" + Name
                      + " def\n/CMapType " + IntToStr(Type) + " def\n" + CodeSpace;
    // With 250 lines this makes sections of 100, 100 and 50, each headed by its own count; no
    // lines give no section at all.
    for (size_t I = 0; I < Lines.size(); I += 100) {
        const size_t N = std::min<size_t>(100, Lines.size() - I);
        Out += IntToStr(static_cast<int64_t>(N)) + " begin" + Section + "\n";
        for (size_t K = I; K < I + N; ++K)
            Out += Lines[K] + "\n";
        Out += "end" + Section + "\n";
    }
    return Out + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

} // namespace

// Owns the FreeType library and the face opened from it; the face is freed first because it
// belongs to the library.
struct TPDFEmbeddedFont::TFace {
    FT_Library Library = nullptr;
    FT_Face Face = nullptr;
    ~TFace()
    {
        if (Face)
            FT_Done_Face(Face);
        if (Library)
            FT_Done_FreeType(Library);
    }
};

// The state of a byte encoding: which bytes lead two-byte codes, the character of each code, and
// which codes UseCodes has marked as used.
struct TPDFEmbeddedFont::TByteEncoding {
    std::array<bool, 256> LeadBytes{};
    std::function<char32_t(uint16_t)> Characters;
    // The width of a one-byte code in 1/1000 of the size (two-byte codes take twice it); 0 means
    // each code takes its glyph's advance.
    int HalfWidth = 0;
    std::array<bool, 256> SingleUsed{};
    // Indexed by the whole two-byte code, lead byte high.
    std::vector<bool> DoubleUsed = std::vector<bool>(65536);
    // Codes whose character the font has no glyph for, and the bytes that
    // start one (known once Lacking is set).
    std::optional<std::vector<bool>> Lacking;
    std::array<bool, 256> LackingStart{};
    bool LacksAny = false;
    int OnlyStart = -1; // the one byte that starts them all, if so
};

namespace {

// Whether the file starts as a TrueType or OpenType font or collection does.
bool HasFontSignature(const std::string& Path)
{
    // Only the first four bytes are read; a file that cannot be opened or is shorter than that
    // counts as no font.
    char Head[4] = {};
    const int File = open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (File < 0)
        return false;
    const bool Read = read(File, Head, 4) == 4;
    close(File);
    const std::string_view Tag(Head, 4);
    return Read && (Tag == std::string_view("\0\1\0\0", 4) || Tag == "true" || Tag == "OTTO"
                    || Tag == "ttcf");
}

} // namespace

// Opens the face at Index of the file with FreeType and takes its PostScript name; throws unless
// the file is a scalable sfnt font with a glyf table, since the font is embedded as TrueType
// outlines.
TPDFEmbeddedFont::TPDFEmbeddedFont(const std::string& Path, int Index)
    : Face_(std::make_unique<TFace>()), Path_(Path), Index_(Index)
{
    if (const FT_Error Error = FT_Init_FreeType(&Face_->Library); Error != 0) {
        if (Error == FT_Err_Out_Of_Memory)
            throw EOutOfMemory(Tr(kOutOfMemoryText));
        throw Exception(Tr("FreeType cannot be started"));
    }
    // A font file that FreeType cannot open, though it begins as one, has
    // met memory running out (every format's reader then fails alike).
    if (const FT_Error Error = FT_New_Face(Face_->Library, Path.c_str(), Index, &Face_->Face);
        Error == FT_Err_Out_Of_Memory || (Error != 0 && HasFontSignature(Path)))
        throw EOutOfMemory(Tr(kOutOfMemoryText));
    else if (Error != 0 || !FT_IS_SFNT(Face_->Face) || !FT_IS_SCALABLE(Face_->Face))
        throw Exception(Tr("not a TrueType font: %1", Path));
    FT_ULong GlyfLength = 0;
    // Asking with a null buffer only gives the table's length; an error or a length of zero means
    // the face has no glyf outlines.
    if (FT_Load_Sfnt_Table(Face_->Face, FT_MAKE_TAG('g', 'l', 'y', 'f'), 0, nullptr, &GlyfLength)
            != 0
        || GlyfLength == 0)
        throw Exception(Tr("the font has no TrueType outlines: %1", Path));
    const char* Name = FT_Get_Postscript_Name(Face_->Face);
    // Only printable ASCII without PDF delimiters is kept, so a name such as "My Font(1)" becomes
    // "MyFont1"; a face without a usable name is called Font.
    for (const char* P = Name ? Name : "Font"; *P; ++P)
        if (*P > ' ' && *P < 127 && !std::strchr("()<>[]{}/%#", *P))
            PostScriptName_ += *P;
    if (PostScriptName_.empty())
        PostScriptName_ = "Font";
}

// A HarfBuzz font and buffer made on the first Shape and reused by every later call; Scale turns
// font units into 1/1000 of the size.
struct TPDFEmbeddedFont::TShaper {
    hb_font_t* Font = nullptr;
    hb_buffer_t* Buffer = nullptr;
    double Scale = 1; // font units to 1/1000 of the size
    ~TShaper()
    {
        hb_buffer_destroy(Buffer);
        hb_font_destroy(Font);
    }
};

TPDFEmbeddedFont::~TPDFEmbeddedFont() = default;

std::vector<TPDFEmbeddedFont::TShapedGlyph> TPDFEmbeddedFont::Shape(std::u32string_view Text,
                                                                    bool RightToLeft) const
{
    // The shaper reads the file itself, so a failure to read it shows only when text is first
    // shaped.
    if (!Shaper_) {
        auto Shaper = std::make_unique<TShaper>();
        hb_blob_t* Blob = hb_blob_create_from_file_or_fail(Path_.c_str());
        if (!Blob)
            throw Exception(Tr("cannot read the font %1", Path_));
        hb_face_t* Face = hb_face_create(Blob, static_cast<unsigned>(Index_));
        hb_blob_destroy(Blob);
        Shaper->Font = hb_font_create(Face);
        // 2048 units per em give Scale 1000/2048, so an advance of 1229 units becomes about 600;
        // max keeps a face that reports 0 from dividing by zero.
        Shaper->Scale = 1000.0 / std::max(1u, hb_face_get_upem(Face));
        hb_face_destroy(Face);
        Shaper->Buffer = hb_buffer_create();
        if (!hb_buffer_allocation_successful(Shaper->Buffer))
            throw EOutOfMemory(Tr(kOutOfMemoryText));
        Shaper_ = std::move(Shaper);
    }
    hb_buffer_t* Buffer = Shaper_->Buffer;
    // Resetting clears the previous call's text and properties; script and language are then
    // guessed from this text before the direction is forced.
    hb_buffer_reset(Buffer);
    hb_buffer_add_utf32(Buffer, reinterpret_cast<const uint32_t*>(Text.data()),
                        static_cast<int>(Text.size()), 0, static_cast<int>(Text.size()));
    hb_buffer_guess_segment_properties(Buffer);
    hb_buffer_set_direction(Buffer, RightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_cluster_level(Buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_GRAPHEMES);
    // BOT and EOT mark the text as a whole run with nothing before or after it; marks without a
    // base get no inserted dotted circle, and default-ignorable characters are removed rather than
    // shaped.
    hb_buffer_set_flags(Buffer, static_cast<hb_buffer_flags_t>(
                                    HB_BUFFER_FLAG_BOT | HB_BUFFER_FLAG_EOT
                                    | HB_BUFFER_FLAG_DO_NOT_INSERT_DOTTED_CIRCLE
                                    | HB_BUFFER_FLAG_REMOVE_DEFAULT_IGNORABLES));
    hb_shape(Shaper_->Font, Buffer, nullptr, 0);
    unsigned Count = 0;
    const hb_glyph_info_t* Info = hb_buffer_get_glyph_infos(Buffer, &Count);
    const hb_glyph_position_t* Position = hb_buffer_get_glyph_positions(Buffer, &Count);
    std::vector<TShapedGlyph> Glyphs;
    Glyphs.reserve(Count);
    const double Scale = Shaper_->Scale;
    // Glyph ids above 0xFFFF cannot be written as a two-byte code, so they become glyph 0;
    // advances and offsets come out in 1/1000 of the size.
    for (unsigned I = 0; I < Count; ++I)
        Glyphs.push_back({static_cast<uint16_t>(Info[I].codepoint <= 0xFFFF ? Info[I].codepoint : 0),
                          Info[I].cluster, Position[I].x_advance * Scale,
                          Position[I].x_offset * Scale, Position[I].y_offset * Scale});
    return Glyphs;
}

// The centre of the glyph's ink box from its origin in 1/1000 of the size: with 1000 units per em,
// a bearing of 50 and an ink width of 400 give 250; a glyph that fails to load gives 0.
double TPDFEmbeddedFont::InkCenter(uint16_t Glyph) const
{
    if (FT_Load_Glyph(Face_->Face, Glyph, FT_LOAD_NO_SCALE) != 0)
        return 0;
    const FT_Glyph_Metrics& M = Face_->Face->glyph->metrics;
    const long Em = Face_->Face->units_per_EM > 0 ? Face_->Face->units_per_EM : 1000;
    return (static_cast<double>(M.horiBearingX) + static_cast<double>(M.width) / 2) * 1000.0 / Em;
}

// GlyphTexts_ holds the texts of glyphs first used for other than one character, and Used_ the
// single character with 0 for none, so an unknown glyph and one used without text both give an
// empty string.
std::u32string TPDFEmbeddedFont::PlainText(uint16_t Glyph) const
{
    if (const auto Text = GlyphTexts_.find(Glyph); Text != GlyphTexts_.end())
        return Text->second;
    const auto Found = Used_.find(Glyph);
    return Found == Used_.end() || Found->second == 0 ? std::u32string()
                                                      : std::u32string(1, Found->second);
}

// Appends the glyph's code, two bytes big-endian, and records the text it stands for; the first
// text seen for a glyph is its own, and a later different text gets a shared CID so ToUnicode can
// map each use to its own text.
void TPDFEmbeddedFont::AppendGlyph(uint16_t Glyph, std::u32string_view Text, std::string& Codes)
{
    uint16_t Code = Glyph;
    // Glyph 0 is written as it is and never recorded with a text.
    if (Glyph != 0) {
        const auto [It, Added] = Used_.emplace(Glyph, Text.size() == 1 ? Text[0] : 0);
        if (Added && Text.size() != 1)
            GlyphTexts_.emplace(Glyph, Text);
        // Glyph 42 first appended for "A" keeps code 0x002A; appended later for another text in a
        // 1200-glyph font with no shared CIDs yet, it gets CID 1200, written 0x04B0.
        if (!Added && PlainText(Glyph) != Text)
            Code = CodeOf(Glyph, Text);
    }
    Codes += static_cast<char>(Code >> 8);
    Codes += static_cast<char>(Code & 0xFF);
}

// 0 when the font has no glyph for C or the index does not fit in 16 bits.
uint16_t TPDFEmbeddedFont::Glyph(char32_t C) const
{
    const FT_UInt G = FT_Get_Char_Index(Face_->Face, C);
    return G <= 0xFFFF ? static_cast<uint16_t>(G) : 0;
}

int TPDFEmbeddedFont::Advance(uint16_t Glyph) const
{
    FT_Fixed Advance = 0;
    if (FT_Get_Advance(Face_->Face, Glyph, FT_LOAD_NO_SCALE, &Advance) != 0)
        return 0;
    const long Em = Face_->Face->units_per_EM > 0 ? Face_->Face->units_per_EM : 1000;
    // Rounded to 1/1000 of the size: 1229 units at 2048 per em give 600; a failed lookup counts as
    // no width.
    return static_cast<int>(std::lround(static_cast<double>(Advance) * 1000.0 / Em));
}

// Maps the character to its glyph and writes that as a two-byte code; a character without a glyph
// gives code 0, which is recorded but never shared, and a glyph first reached from another
// character takes a shared CID through CodeOf.
void TPDFEmbeddedFont::AppendCode(char32_t C, std::string& Codes)
{
    const uint16_t G = Glyph(C);
    const auto [It, Added] = Used_.emplace(G, G ? C : 0);
    const uint16_t Code =
        Added || It->second == C || G == 0 ? G : CodeOf(G, std::u32string_view(&C, 1));
    Codes += static_cast<char>(Code >> 8);
    Codes += static_cast<char>(Code & 0xFF);
}

// Shared CIDs are numbered after the face's own glyphs in the order they are made, and one pair of
// glyph and text keeps the same CID on every call.
uint16_t TPDFEmbeddedFont::CodeOf(uint16_t Glyph, std::u32string_view Text)
{
    const std::u32string C(Text);
    const auto Found = SharedCids_.find({Glyph, C});
    if (Found != SharedCids_.end())
        return Found->second;
    // With 1200 glyphs and two shared CIDs made, the next is 1202; past 0xFFFF no two-byte code is
    // left.
    const long Next = Face_->Face->num_glyphs + static_cast<long>(Shared_.size());
    if (Next > 0xFFFF)
        return Glyph; // no number left: given back as the glyph's first character
    const auto Cid = static_cast<uint16_t>(Next);
    Shared_.emplace(Cid, std::make_pair(Glyph, C));
    SharedCids_.emplace(std::make_pair(Glyph, C), Cid);
    return Cid;
}

// Two big-endian bytes per CID giving its glyph; places that are never Set stay zero, that is
// glyph 0.
std::string TPDFEmbeddedFont::CidToGidMap() const
{
    std::string Map;
    const auto Set = [&Map](size_t Cid, uint16_t G) {
        if (Map.size() < 2 * Cid + 2)
            Map.resize(2 * Cid + 2, '\0');
        Map[2 * Cid] = static_cast<char>(G >> 8);
        Map[2 * Cid + 1] = static_cast<char>(G & 0xFF);
    };
    if (ByteEncoding_) {
        // In a byte encoding the CIDs are the used codes, each mapped to its character's glyph;
        // the map grows up to the highest used code, 2 × 0x8140 + 2 bytes for code 0x8140.
        ForEachUsedCode([&](uint16_t Code, const std::string&) { Set(Code, GlyphOfCode(Code)); });
        return Map;
    }
    // The face's own CIDs map to themselves, and each shared CID maps to the glyph it copies.
    for (size_t Cid = 0; Cid < static_cast<size_t>(Face_->Face->num_glyphs); ++Cid)
        Set(Cid, static_cast<uint16_t>(Cid));
    for (const auto& [Cid, Shared] : Shared_)
        Set(Cid, Shared.first);
    // Shared CIDs follow all glyphs, so the last one sets the map's length; WriteObjects asks for
    // the map on this path only when Shared_ is not empty.
    Map.resize(2 * (static_cast<size_t>(Shared_.rbegin()->first) + 1));
    return Map;
}

uint16_t TPDFEmbeddedFont::GlyphOfCode(uint16_t Code) const
{
    const char32_t C = ByteEncoding_->Characters(Code);
    return C ? Glyph(C) : 0;
}

// Switches the font from glyph codes to the byte codes of Characters, with fresh used-code sets
// replacing those of any earlier encoding.
void TPDFEmbeddedFont::SetByteEncoding(const std::array<bool, 256>& LeadBytes,
                                       std::function<char32_t(uint16_t Code)> Characters,
                                       int HalfWidth)
{
    ByteEncoding_ = std::make_unique<TByteEncoding>();
    ByteEncoding_->HalfWidth = HalfWidth;
    ByteEncoding_->LeadBytes = LeadBytes;
    ByteEncoding_->Characters = std::move(Characters);
}

// A lead byte at the very end of Text has no second byte and is marked as a one-byte code.
void TPDFEmbeddedFont::UseCodes(std::string_view Text)
{
    TByteEncoding& E = *ByteEncoding_;
    const auto* P = reinterpret_cast<const unsigned char*>(Text.data());
    const auto* End = P + Text.size();
    while (P < End) {
        const unsigned char B = *P++;
        if (E.LeadBytes[B] && P < End)
            E.DoubleUsed[static_cast<size_t>(B << 8 | *P++)] = true;
        else
            E.SingleUsed[B] = true;
    }
}

// Worked out once and kept in the mutable encoding; every one-byte code and every two-byte code
// with a second byte from 0x40 up is checked.
void TPDFEmbeddedFont::FindLackingCodes() const
{
    TByteEncoding& E = *ByteEncoding_;
    if (E.Lacking)
        return;
    E.Lacking.emplace(65536);
    const auto Check = [&](uint16_t Code) {
        const char32_t C = E.Characters(Code);
        // Control characters, the C1 range and the private use area are never counted as lacking,
        // nor is any character the face has a glyph for.
        if (C < 0x20 || (C >= 0x7F && C < 0xA0) || (C >= 0xE000 && C <= 0xF8FF) || Glyph(C))
            return;
        (*E.Lacking)[Code] = true;
        // A two-byte code marks its lead byte, a one-byte code marks itself.
        E.LackingStart[Code > 0xFF ? Code >> 8 : Code] = true;
        E.LacksAny = true;
    };
    for (unsigned B = 0; B < 256; ++B) {
        if (!E.LeadBytes[B])
            Check(static_cast<uint16_t>(B));
        else
            for (unsigned T = 0x40; T < 0x100; ++T)
                Check(static_cast<uint16_t>(B << 8 | T));
    }
    // OnlyStart is set only when exactly one byte starts every lacking code.
    if (std::count(E.LackingStart.begin(), E.LackingStart.end(), true) == 1)
        E.OnlyStart = static_cast<int>(std::find(E.LackingStart.begin(), E.LackingStart.end(), true)
                                       - E.LackingStart.begin());
}

// Synthetic holds only together with bold or italic; with neither, the style is plain whatever
// Synthetic says.
void TPDFEmbeddedFont::SetStyle(bool Bold, bool Italic, bool Synthetic)
{
    Bold_ = Bold;
    Italic_ = Italic;
    Synthetic_ = Synthetic && (Bold || Italic);
}

int64_t TPDFEmbeddedFont::TextUnits(std::string_view Codes) const
{
    const auto* P = reinterpret_cast<const unsigned char*>(Codes.data());
    const auto* End = P + Codes.size();
    int64_t Units = 0;
    if (!ByteEncoding_) {
        // Glyph codes come in pairs, so an odd last byte is ignored; a shared CID is measured by
        // the glyph it copies.
        for (; End - P >= 2; P += 2) {
            const auto Cid = static_cast<uint16_t>(P[0] << 8 | P[1]);
            const auto Shared = Shared_.find(Cid);
            Units += Advance(Shared != Shared_.end() ? Shared->second.first : Cid);
        }
        return Units;
    }
    const TByteEncoding& E = *ByteEncoding_;
    while (P < End) {
        const unsigned char B = *P++;
        const auto Code = static_cast<uint16_t>(E.LeadBytes[B] && P < End ? B << 8 | *P++ : B);
        // With HalfWidth 500, a one-byte code and a two-byte code give 500 + 1000 = 1500; without
        // a grid each code takes its character's glyph advance, 0 for no character.
        Units += E.HalfWidth > 0 ? E.HalfWidth * (Code > 0xFF ? 2 : 1) : Advance(GlyphOfCode(Code));
    }
    return Units;
}

char32_t TPDFEmbeddedFont::CharacterOfCode(uint16_t Code) const
{
    return ByteEncoding_->Characters(Code);
}

// Returns the offset of the first code from From whose character the font lacks, setting Code to
// it, or Text.size() when there is none; the scan steps one or two bytes by the lead bytes, so
// From must start a code.
size_t TPDFEmbeddedFont::FindLackingCode(std::string_view Text, size_t From, uint16_t& Code) const
{
    FindLackingCodes();
    const TByteEncoding& E = *ByteEncoding_;
    // A text without the byte that starts every such code (0x87 for the
    // IPA fonts) is found out at memchr's speed.
    if (!E.LacksAny
        || (E.OnlyStart >= 0 && !std::memchr(Text.data() + From, E.OnlyStart, Text.size() - From)))
        return Text.size();
    const auto* Bytes = reinterpret_cast<const unsigned char*>(Text.data());
    for (size_t I = From; I < Text.size();) {
        const unsigned char B = Bytes[I];
        const bool Double = E.LeadBytes[B] && I + 1 < Text.size();
        // Only bytes that can start a lacking code are looked up in the full table.
        if (E.LackingStart[B]) {
            const auto C = static_cast<uint16_t>(Double ? B << 8 | Bytes[I + 1] : B);
            if ((*E.Lacking)[C]) {
                Code = C;
                return I;
            }
        }
        I += Double ? 2 : 1;
    }
    return Text.size();
}

// The same glyphs and texts always give the same tag, so the two calls in WriteObjects agree.
std::string TPDFEmbeddedFont::SubsetTag() const
{
    // Six capitals from the glyph set, so that two different subsets of one
    // font get different names.
    uint64_t Hash = 1469598103934665603ULL;
    for (const auto& [G, C] : Used_)
        Hash = (Hash ^ (G * 31u + C)) * 1099511628211ULL;
    for (const auto& [G, Text] : GlyphTexts_)
        for (const char32_t C : Text)
            Hash = (Hash ^ (G * 31u + C)) * 1099511628211ULL;
    std::string Tag;
    // Six remainders of the hash divided by 26 give six capitals from A to Z.
    for (int I = 0; I < 6; ++I) {
        Tag += static_cast<char>('A' + Hash % 26);
        Hash /= 26;
    }
    return Tag;
}

// Reads the file again with HarfBuzz and returns a subset holding glyph 0 and every glyph in
// Used_, each at its old glyph number.
std::string TPDFEmbeddedFont::FontProgram() const
{
    hb_blob_t* Blob = hb_blob_create_from_file_or_fail(Path_.c_str());
    if (!Blob && HasFontSignature(Path_))
        throw EOutOfMemory(Tr(kOutOfMemoryText)); // a font file that could not be mapped
    if (!Blob)
        throw Exception(Tr("cannot read the font %1", Path_));
    hb_face_t* Face = hb_face_create(Blob, static_cast<unsigned>(Index_));
    hb_blob_destroy(Blob);
    // The layout tables choose glyphs for a shaper; a PDF names its glyphs
    // itself. Kept, they make the subsetter fail from about a thousand
    // glyphs on (a page of Chinese), and their closure would pull in glyphs
    // the text does not use. The character map is not needed either (the
    // CIDToGIDMap leads to the glyphs) but kept where it can be: where its
    // subset does not fit its format (thousands of scattered characters) the
    // font goes without one.
    hb_face_t* Subset = nullptr;
    // The first pass keeps the character map and the second drops it; the loop stops at the first
    // subset that is made.
    for (const bool WithCharacterMap : {true, false}) {
        hb_subset_input_t* Input = hb_subset_input_create_or_fail();
        if (!Input) {
            hb_face_destroy(Face);
            throw EOutOfMemory(Tr(kOutOfMemoryText));
        }
        hb_set_t* Glyphs = hb_subset_input_glyph_set(Input);
        hb_set_add(Glyphs, 0);
        for (const auto& [G, C] : Used_)
            hb_set_add(Glyphs, G);
        // The glyph numbers stay what they were: they are the CIDs of the text.
        hb_subset_input_set_flags(Input, HB_SUBSET_FLAGS_RETAIN_GIDS);
        hb_set_t* Dropped = hb_subset_input_set(Input, HB_SUBSET_SETS_DROP_TABLE_TAG);
        for (const char* Tag : {"GSUB", "GPOS", "GDEF", "BASE", "JSTF", "MATH"})
            hb_set_add(Dropped, HB_TAG(Tag[0], Tag[1], Tag[2], Tag[3]));
        if (!WithCharacterMap)
            hb_set_add(Dropped, HB_TAG('c', 'm', 'a', 'p'));
        Subset = hb_subset_or_fail(Face, Input);
        hb_subset_input_destroy(Input);
        if (Subset)
            break;
    }
    hb_face_destroy(Face);
    if (!Subset)
        throw Exception(Tr(kNoSubset, Path_));
    hb_blob_t* Out = hb_face_reference_blob(Subset);
    unsigned Length = 0;
    const char* Data = hb_blob_get_data(Out, &Length);
    // A missing or empty blob gives an empty program, which is turned into an error just below.
    std::string Program(Data ? Data : "", Data ? Length : 0);
    hb_blob_destroy(Out);
    hb_face_destroy(Subset);
    if (Program.empty())
        throw Exception(Tr(kNoSubset, Path_));
    return Program;
}

std::string TPDFEmbeddedFont::WidthArray() const
{
    // Runs of consecutive glyphs share one entry: "first [w1 w2 ...]".
    std::string Out = "/W [";
    int32_t Next = -2;
    // Add(5, 500), Add(6, 600) and Add(9, 300) give the entries "5 [500 600]" and "9 [300]"; Next
    // starts below 0, so the first entry opens without closing a bracket.
    const auto Add = [&](uint16_t Cid, int Width) {
        if (Cid != Next)
            Out += (Next < 0 ? "\n" : "]\n") + IntToStr(Cid) + " [";
        else
            Out += ' ';
        Out += IntToStr(Width);
        Next = Cid + 1;
    };
    if (ByteEncoding_) {
        // The CIDs are the codes; on a grid a code's width is its cells'.
        const int Half = ByteEncoding_->HalfWidth;
        ForEachUsedCode([&](uint16_t Code, const std::string&) {
            Add(Code, Half > 0 ? Half * (Code > 0xFF ? 2 : 1) : Advance(GlyphOfCode(Code)));
        });
    } else {
        // Used_ also holds glyph 0 when a character had no glyph, so that glyph gets its width
        // too; shared CIDs follow all glyphs.
        for (const auto& [G, C] : Used_)
            Add(G, Advance(G));
        for (const auto& [Cid, Shared] : Shared_)
            Add(Cid, Advance(Shared.first));
    }
    if (Next >= 0)
        Out += ']';
    Out += "\n]\n";
    return Out;
}

// Visits the used one-byte codes, then the used two-byte codes, each in rising order, with Hex as
// two or four hexadecimal digits.
void TPDFEmbeddedFont::ForEachUsedCode(
    const std::function<void(uint16_t Code, const std::string& Hex)>& Visit) const
{
    const TByteEncoding& E = *ByteEncoding_;
    for (unsigned B = 0; B < 256; ++B)
        if (E.SingleUsed[B])
            Visit(static_cast<uint16_t>(B), Hex4(B).substr(2));
    for (unsigned Code = 0; Code < 65536; ++Code)
        if (E.DoubleUsed[Code])
            Visit(static_cast<uint16_t>(Code), Hex4(Code));
}

std::string TPDFEmbeddedFont::ToUnicodeMap() const
{
    std::vector<std::string> Lines; // "<code> <UTF-16BE>"
    std::string Ranges;
    if (ByteEncoding_) {
        ForEachUsedCode([&](uint16_t Code, const std::string& Hex) {
            // Codes whose character is 0 get no line, so no text is found for them.
            if (const char32_t C = ByteEncoding_->Characters(Code))
                Lines.push_back("<" + Hex + "> <" + Utf16Hex(C) + ">");
        });
        Ranges = CodeSpaceRanges();
    } else {
        for (const auto& [G, C] : Used_)
            if (const std::u32string Text = PlainText(G); !Text.empty())
                Lines.push_back("<" + Hex4(G) + "> <" + Utf16Hex(Text) + ">");
        for (const auto& [Cid, Shared] : Shared_)
            if (!Shared.second.empty())
                Lines.push_back("<" + Hex4(Cid) + "> <" + Utf16Hex(Shared.second) + ">");
        // Glyph codes are always two bytes, so one range covers them all.
        Ranges = "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    }
    return CMapText("/Registry (Adobe) /Ordering (UCS) /Supplement 0", "Adobe-Identity-UCS", 2,
                    Ranges, "bfchar", Lines);
}

std::string TPDFEmbeddedFont::CodeSpaceRanges() const
{
    // Runs of single bytes, and for each run of lead bytes the two-byte
    // codes they start.
    const std::array<bool, 256>& Lead = ByteEncoding_->LeadBytes;
    std::vector<std::string> Ranges;
    for (unsigned B = 0; B < 256;) {
        unsigned E = B;
        // With one-byte codes 00 to 80 and lead bytes 81 to 9F, this makes "<00> <80>" and "<8100>
        // <9FFF>", and so on for each later run.
        while (E + 1 < 256 && Lead[E + 1] == Lead[B])
            ++E;
        if (Lead[B])
            Ranges.push_back("<" + Hex4(B << 8) + "> <" + Hex4(E << 8 | 0xFF) + ">");
        else
            Ranges.push_back("<" + Hex4(B).substr(2) + "> <" + Hex4(E).substr(2) + ">");
        B = E + 1;
    }
    std::string Out = IntToStr(static_cast<int64_t>(Ranges.size())) + " begincodespacerange\n";
    for (const std::string& R : Ranges)
        Out += R + "\n";
    return Out + "endcodespacerange\n";
}

// Turns the used byte codes into used glyphs for SubsetTag and FontProgram; a code whose character
// has no glyph adds glyph 0 without text.
void TPDFEmbeddedFont::UseEncodedGlyphs()
{
    ForEachUsedCode([&](uint16_t Code, const std::string&) {
        const uint16_t G = GlyphOfCode(Code);
        Used_.emplace(G, G ? ByteEncoding_->Characters(Code) : 0);
    });
}

std::string TPDFEmbeddedFont::EncodingCMap(const std::string& CMapName) const
{
    // The CID of a code is the code itself (the CIDToGIDMap leads it to its
    // character's glyph): CIDs inside the code space, which readers that
    // turn the ToUnicode map into one by CID (MuPDF) need.
    std::vector<std::string> Lines; // "<code> CID"
    ForEachUsedCode([&](uint16_t Code, const std::string& Hex) {
        // Code 0x8140 gives the line "<8140> 33088".
        Lines.push_back("<" + Hex + "> " + IntToStr(Code));
    });
    return CMapText("/Registry (Adobe) /Ordering (Identity) /Supplement 0", CMapName, 1,
                    CodeSpaceRanges(), "cidchar", Lines);
}

// Writes the Type0 font, CIDFont, descriptor, font file and ToUnicode map under the numbers First
// to First + 4, and the encoding CMap under First + 5 in a byte encoding.
void TPDFEmbeddedFont::WriteObjects(TStream& Stream, TPDFObjMemManager& Table, int32_t First,
                                    const std::string& Name)
{
    // Must come first: SubsetTag and FontProgram read Used_, which a byte encoding fills only
    // here.
    if (ByteEncoding_)
        UseEncodedGlyphs();
    const std::string BaseFont = SubsetTag() + "+" + PostScriptName_;
    const std::string CMapName = "Qorva-" + PostScriptName_ + "-" + SubsetTag();
    const std::string Encoding =
        ByteEncoding_ ? IntToStr(First + 5) + " 0 R" : std::string("/Identity-H");
    std::string CidToGid = "/Identity";
    // Identity holds while every CID is its own glyph; shared CIDs and byte codes need a map
    // stream.
    if (ByteEncoding_ || !Shared_.empty()) {
        // A number of its own, after those reserved for the font.
        const int32_t Number = Table.Count + 1;
        ++Table.Count;
        Table.CheckCapacity();
        WriteStreamObject(Stream, Table, Number, CidToGidMap(), "");
        CidToGid = IntToStr(Number) + " 0 R";
    }
    // The Type0 font refers to the descendant, ToUnicode and encoding objects written after it.
    WriteReservedObject(Stream, Table, First,
                        "<<\n/Type /Font\n/Name /" + Name + "\n/Subtype /Type0\n/BaseFont /"
                            + BaseFont + "\n/Encoding " + Encoding + "\n/DescendantFonts ["
                            + IntToStr(First + 1) + " 0 R]\n/ToUnicode " + IntToStr(First + 4)
                            + " 0 R\n>>\n");
    WriteReservedObject(Stream, Table, First + 1,
                        "<<\n/Type /Font\n/Subtype /CIDFontType2\n/BaseFont /" + BaseFont
                            + "\n/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) "
                              "/Supplement 0 >>\n/FontDescriptor "
                            + IntToStr(First + 2) + " 0 R\n/DW 1000\n" + WidthArray()
                            + "/CIDToGIDMap " + CidToGid + "\n>>\n");
    const FT_Face F = Face_->Face;
    // Font units to 1/1000 of the size, as the widths are: a face with 2048 units per em has its
    // box values multiplied by about 0.488.
    const double Scale = 1000.0 / (F->units_per_EM > 0 ? F->units_per_EM : 1000);
    const auto Scaled = [&](long V) { return IntToStr(std::lround(V * Scale)); };
    // The cap height falls back to the ascender when the OS/2 table is missing, older than version
    // 2, or gives none.
    long CapHeight = F->ascender;
    if (const auto* Os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(F, FT_SFNT_OS2)))
        if (Os2->version >= 2 && Os2->sCapHeight > 0)
            CapHeight = Os2->sCapHeight;
    const bool Fixed = FT_IS_FIXED_WIDTH(F);
    // Flags 4 marks the font symbolic; 5 adds the fixed-pitch bit for a fixed-width face.
    WriteReservedObject(Stream, Table, First + 2,
                        "<<\n/Type /FontDescriptor\n/FontName /" + BaseFont + "\n/Flags "
                            + (Fixed ? "5" : "4") + "\n/FontBBox [ " + Scaled(F->bbox.xMin) + " "
                            + Scaled(F->bbox.yMin) + " " + Scaled(F->bbox.xMax) + " "
                            + Scaled(F->bbox.yMax) + " ]\n/ItalicAngle 0\n/Ascent "
                            + Scaled(F->ascender) + "\n/Descent " + Scaled(F->descender)
                            + "\n/CapHeight " + Scaled(CapHeight) + "\n/StemV 80\n/FontFile2 "
                            + IntToStr(First + 3) + " 0 R\n>>\n");
    const std::string Program = FontProgram();
    // Length1 is the size of the font program before compression, /Length its size after.
    WriteStreamObject(Stream, Table, First + 3, Program,
                      " /Length1 " + IntToStr(static_cast<int64_t>(Program.size())));
    WriteStreamObject(Stream, Table, First + 4, ToUnicodeMap(), "");
    if (ByteEncoding_)
        WriteStreamObject(Stream, Table, First + 5, EncodingCMap(CMapName),
                          " /Type /CMap /CMapName /" + CMapName
                              + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) "
                                "/Supplement 0 >>");
}
