/*
 * Draws text that the main embedded font cannot draw by itself, taking glyphs from fallback fonts
 * found through fontconfig, shaping complex scripts and putting right-to-left text in visual order
 * with ICU's bidi levels. Such text is either a code-page code the main font lacks or an escaped
 * character, where an escape byte is followed by the character's UTF-8 bytes. TextOut first checks
 * NeedsFallback and hands plain text straight to the canvas. Otherwise Layout walks each run,
 * turns escaped stretches into clusters (Clusters) and adds pieces into Codes_ and Pieces_ through
 * AddCharacter and AddCluster, calls ReorderPieces when the line is bidirectional, and builds
 * Runs_ for the canvas. Fallback faces are cached by file and embedded in the document on first
 * use, and the layout state is rebuilt on every Layout call and read afterwards by VisualSpans.
 */
#include "convert/FallbackFonts.h"

#include "convert/ConvertSettings.h"

#include "platform/CodePage.h"
#include "platform/Messages.h"

#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {

// The fontconfig pattern of the fonts a face falls back on: its own kind.
std::string FallbackPattern(TPDFFontType FontType)
{
    // The font types run face by face, so each comparison with a face's last style picks out that
    // face's range; a Mincho type, for example, fails the first test and passes the second.
    if (FontType <= ftGothicBoldItalic)
        return "sans-serif:lang=ja";
    if (FontType <= ftMinchoBoldItalic)
        return "serif:lang=ja";
    if (FontType <= ftCourierOblique)
        return "monospace";
    if (FontType <= ftHelveticaOblique)
        return "sans-serif";
    return "serif";
}

// Whether FontType is its face's code with bold (italic) on, by the same
// table that gives a face and its styles their code.
bool IsBoldFontType(TPDFFontType FontType)
{
    // Four codes per face: FontType / 4 gives the face, and bold is recognised by comparing with
    // FontTypeOf's codes for bold and bold italic, not by assuming a bit layout within the four.
    const int Face = FontType / 4;
    return FontType == FontTypeOf(Face, true, false) || FontType == FontTypeOf(Face, true, true);
}

bool IsItalicFontType(TPDFFontType FontType)
{
    const int Face = FontType / 4;
    return FontType == FontTypeOf(Face, false, true) || FontType == FontTypeOf(Face, true, true);
}

// A mark that sits on the character before it and takes no room.
bool IsMark(char32_t C)
{
    // Spacing combining marks are left out because they take width and count as ordinary
    // characters here, although NeedsShaping still sends them to the shaper.
    const int8_t Type = u_charType(static_cast<UChar32>(C));
    return Type == U_NON_SPACING_MARK || Type == U_ENCLOSING_MARK;
}

// A character drawn as nothing (joiners, variation selectors).
bool IsInvisible(char32_t C)
{
    return u_hasBinaryProperty(static_cast<UChar32>(C), UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

// Whether C's script or kind asks for a shaper: marks and joiners, the
// right-to-left scripts, the scripts whose letters join, reorder or stack.
bool NeedsShaping(char32_t C)
{
    // Any mark, spacing ones included, and the joiners U+200C and U+200D ask for shaping whatever
    // their script.
    const int8_t Type = u_charType(static_cast<UChar32>(C));
    if (Type == U_NON_SPACING_MARK || Type == U_ENCLOSING_MARK || Type == U_COMBINING_SPACING_MARK
        || C == 0x200C || C == 0x200D)
        return true;
    UErrorCode Error = U_ZERO_ERROR;
    const UScriptCode Script = uscript_getScript(static_cast<UChar32>(C), &Error);
    // A character whose script ICU cannot give is drawn glyph by glyph.
    if (U_FAILURE(Error))
        return false;
    if (uscript_isRightToLeft(Script))
        return true;
    // The scripts listed here have letters that join, reorder or stack; other scripts, such as
    // Latin, Han and kana, map one glyph to each character.
    switch (Script) {
    case USCRIPT_DEVANAGARI: case USCRIPT_BENGALI: case USCRIPT_GURMUKHI: case USCRIPT_GUJARATI:
    case USCRIPT_ORIYA: case USCRIPT_TAMIL: case USCRIPT_TELUGU: case USCRIPT_KANNADA:
    case USCRIPT_MALAYALAM: case USCRIPT_SINHALA: case USCRIPT_THAI: case USCRIPT_LAO:
    case USCRIPT_TIBETAN: case USCRIPT_MYANMAR: case USCRIPT_KHMER: case USCRIPT_MONGOLIAN:
    case USCRIPT_BALINESE: case USCRIPT_JAVANESE: case USCRIPT_LANNA: case USCRIPT_NEW_TAI_LUE:
    case USCRIPT_BUGINESE: case USCRIPT_LIMBU: case USCRIPT_TAI_LE: case USCRIPT_SUNDANESE:
        return true;
    default:
        return false;
    }
}

// The direction C sets: 1 right to left, 0 left to right (digits too), -1
// none (it follows the characters around it).
int DirectionOf(char32_t C)
{
    // Numbers count as left to right, so in Clusters a digit ends a right-to-left piece and is
    // shaped apart from it. Neutrals (-1), such as spaces, join whatever piece they fall in.
    switch (u_charDirection(static_cast<UChar32>(C))) {
    case U_RIGHT_TO_LEFT:
    case U_RIGHT_TO_LEFT_ARABIC:
        return 1;
    case U_LEFT_TO_RIGHT:
    case U_EUROPEAN_NUMBER:
    case U_ARABIC_NUMBER:
        return 0;
    default:
        return -1;
    }
}

// Whether Text holds an escaped right-to-left character.
bool HasRightToLeft(std::string_view Text, unsigned char Escape)
{
    // memchr finds each escape byte in turn, with the length limited to what remains after P so
    // the search stays inside the view.
    for (const char* P = Text.data(); (P = static_cast<const char*>(std::memchr(
                                           P, Escape, static_cast<size_t>(Text.data() + Text.size() - P))));) {
        // The character's UTF-8 starts right after the escape byte; a failed decode or a character
        // that is not right to left moves the search on.
        size_t Next = static_cast<size_t>(P - Text.data()) + 1;
        char32_t C = 0;
        if (Next < Text.size() && DecodeUtf8(Text, Next, C) && DirectionOf(C) == 1)
            return true;
        // P moves past this escape byte so memchr does not find it again.
        ++P;
    }
    return false;
}

// Appends C as UTF-16 to Out.
void AppendUtf16(std::u16string& Out, char32_t C)
{
    // Example: U+1F600 minus 0x10000 is 0xF600; 0xF600 >> 10 is 0x3D, giving 0xD83D, and 0xF600 &
    // 0x3FF is 0x200, giving 0xDE00.
    if (C < 0x10000) {
        Out += static_cast<char16_t>(C);
    } else {
        Out += static_cast<char16_t>(0xD800 + ((C - 0x10000) >> 10));
        Out += static_cast<char16_t>(0xDC00 + ((C - 0x10000) & 0x3FF));
    }
}

// The operators that open marked content copied as Text.
std::string ActualText(std::u16string_view Text)
{
    // The text is written as a PDF hex string in UTF-16 with a FEFF byte-order mark in front, four
    // hex digits per code unit, so U+0915 becomes 0915. BDC opens marked content whose /ActualText
    // readers copy in place of the glyphs' own text.
    static const char Digits[] = "0123456789ABCDEF";
    std::string Out = "/Span <</ActualText <FEFF";
    for (const char16_t U : Text)
        for (int Shift = 12; Shift >= 0; Shift -= 4)
            Out += Digits[(U >> Shift) & 15];
    return Out + ">>> BDC ";
}

} // namespace

// Finds an installed font file for FontType's face and wraps it as an embedded font that reads the
// code page's bytes; when no file matches, it throws with the face's name and a package to
// install.
std::unique_ptr<TPDFEmbeddedFont> OpenEmbeddedFace(TPDFFontType FontType)
{
    // Types up to the last Mincho style are the two Japanese faces; they read code page 932, and
    // the other faces read Windows-1252.
    const bool Japanese = FontType <= ftMinchoBoldItalic;
    const bool Bold = IsBoldFontType(FontType);
    const bool Italic = IsItalicFontType(FontType);
    struct TFace {
        const char* Name;    // as the settings window names it
        const char* Pattern; // for fontconfig
        const char* Package;
    };
    static const TFace kFaces[] = {
        {"MS Gothic", "MS Gothic,IPAGothic,sans-serif:lang=ja", "fonts-ipafont-gothic"},
        {"MS Mincho", "MS Mincho,IPAMincho,serif:lang=ja", "fonts-ipafont-mincho"},
        {"Courier New", "Liberation Mono", "fonts-liberation2"},
        {"Arial", "Liberation Sans", "fonts-liberation2"},
        {"Times New Roman", "Liberation Serif", "fonts-liberation2"},
    };
    // kFaces is indexed by face, four font types per face, in the enum's order.
    const TFace& Face = kFaces[FontType / 4];
    TFontFile File;
    if (Japanese) {
        // The first font in fontconfig's order that has kana and kanji.
        TFontFinder Finder(Face.Pattern);
        // The first font that fontconfig gives for hiragana U+3042 must also be the first one for
        // kanji U+6F22; otherwise File stays empty and the exception below follows.
        const TFontFile* Found = Finder.FontFor(U'\u3042');
        if (Found && Finder.FontFor(U'\u6F22') == Found)
            File = *Found;
    } else {
        std::string Pattern = Face.Pattern;
        Pattern += Bold ? ":weight=bold" : ":weight=regular";
        Pattern += Italic ? ":slant=italic" : ":slant=roman";
        // Match can hand back a font of another family; such a substitute is refused by clearing
        // its path, so it counts as no font.
        File = TFontFinder::Match(Pattern);
        if (File.Family != Face.Pattern)
            File.Path.clear();
    }
    if (File.Path.empty())
        throw Exception(Tr("no font to embed for %1: install the Debian package %2", Face.Name,
                           Face.Package));
    auto Font = std::make_unique<TPDFEmbeddedFont>(File.Path, File.Index);
    // The Japanese fonts come in one style only: bold and italic are drawn.
    Font->SetStyle(Bold, Italic, Japanese);
    const TFontCharset Charset = Japanese ? fcCp932 : fcWindows1252;
    // Lead marks the CP932 lead bytes, so the embedded font reads a lead byte and the byte after
    // it as one two-byte code; for Windows-1252 every byte stands alone.
    std::array<bool, 256> Lead{};
    if (Japanese)
        for (int B = 0; B < 256; ++B)
            Lead[static_cast<size_t>(B)] = IsLeadByte(static_cast<unsigned char>(B));
    // The Japanese faces keep their grid: 500 a one-byte, 1000 a two-byte code.
    Font->SetByteEncoding(
        Lead, [Charset](uint16_t Code) { return FontCharacter(Charset, Code); }, Japanese ? 500 : 0);
    return Font;
}

// The Japanese and Courier faces all lie at or below ftCourierOblique, so all of them are
// monospaced. A cell is 500 units for the Japanese faces and 600 for Courier, and ambiguous-width
// characters count as wide only for the Japanese faces.
TFallbackFonts::TFallbackFonts(TPDFFontType FontType, TPDFVellumark& Document)
    : Document_(Document), Monospaced_(FontType <= ftCourierOblique),
      AmbiguousWide_(FontType <= ftMinchoBoldItalic),
      CellUnits_(FontType <= ftMinchoBoldItalic ? 500 : 600), Pattern_(FallbackPattern(FontType))
{
    // Escape is the byte that opens an escaped character, and it depends on the code page.
    Escape = FallbackEscape(FontType <= ftMinchoBoldItalic ? fcCp932 : fcWindows1252);
    UnitFont_.Name = FontType <= ftMinchoBoldItalic ? "ＭＳ ゴシック"
                     : FontType <= ftCourierOblique ? "Courier New"
                     : FontType <= ftHelveticaOblique ? "Arial"
                                                      : "Times New Roman";
    // Height -1000 makes the widths that CodeUnits measures with this font come out at size 1000,
    // the scale that CellUnits_ (500 or 600 per cell) is given in.
    UnitFont_.Height = -1000;
}

TFallbackFonts::~TFallbackFonts() = default;

// The finder is made on first use. Fonts are cached by file path and face index, so each file is
// opened once, and a file that fails to open stays cached with no font and keeps giving nullptr. A
// cached font still gives nullptr when it has no glyph for C.
TFallbackFonts::TFallback* TFallbackFonts::FallbackFor(char32_t C) const
{
    if (!Finder_)
        Finder_ = std::make_unique<TFontFinder>(Pattern_);
    const TFontFile* File = Finder_->FontFor(C);
    if (!File)
        return nullptr;
    const std::string Key = File->Path + '\n' + IntToStr(File->Index);
    auto It = Fonts_.find(Key);
    if (It == Fonts_.end()) {
        TFallback F;
        try {
            F.Font = std::make_unique<TPDFEmbeddedFont>(File->Path, File->Index);
        } catch (const Exception&) {
            // A font that FreeType cannot read draws nothing.
        }
        It = Fonts_.emplace(Key, std::move(F)).first;
    }
    TFallback& F = It->second;
    // After a failed open, both Entry and Font are empty; after the first use, Font has been moved
    // out and only Entry remains.
    if (!F.Entry && !F.Font)
        return nullptr;
    if (!F.Entry) {
        // Embedded is kept before the move, since Font is empty afterwards and the document then
        // holds the face.
        F.Embedded = F.Font.get();
        F.Entry = Document_.Font().AddEmbeddedFont(std::move(F.Font));
    }
    return F.Embedded->Glyph(C) ? &F : nullptr;
}

bool TFallbackFonts::CanDraw(char32_t C)
{
    return FallbackFor(C) != nullptr;
}

// In a monospaced face a fallback character takes whole cells, so a two-cell character in Courier
// gives 1200 units. Otherwise the width is the fallback glyph's own advance, or 0 when no font has
// the character.
int64_t TFallbackFonts::FallbackUnits(char32_t C) const
{
    if (Monospaced_)
        return static_cast<int64_t>(CharacterCells(C, AmbiguousWide_)) * CellUnits_;
    const TFallback* F = FallbackFor(C);
    return F ? F->Embedded->Advance(F->Embedded->Glyph(C)) : 0;
}

// Gives the horizontal scale in percent that fits a fallback glyph to Cells cells of the main
// face: two cells of 500 units over a glyph advance of 800 give 125. Proportional faces, glyphs
// without advance and zero cells keep 100.
float TFallbackFonts::ScaleOf(char32_t C, const TFallback& F, int Cells) const
{
    if (!Monospaced_)
        return 100;
    const int Advance = F.Embedded->Advance(F.Embedded->Glyph(C));
    if (Advance <= 0 || Cells == 0)
        return 100;
    return static_cast<float>(Cells * CellUnits_) * 100.0f / static_cast<float>(Advance);
}

// Page_ remembers one page only, and the list is cleared when another page comes, so each fallback
// entry is passed to UseFontOnce at most once while calls stay on the same page.
void TFallbackFonts::UseOnPage(TPDFPage& Page, const TFallback& F)
{
    if (Page_ != &Page) {
        Page_ = &Page;
        PageFonts_.clear();
    }
    if (std::find(PageFonts_.begin(), PageFonts_.end(), F.Entry) == PageFonts_.end()) {
        Page.UseFontOnce(F.Entry);
        PageFonts_.push_back(F.Entry);
    }
}

// Text needs the fallback when it holds an escape byte or a code the main embedded font has no
// glyph for; LackingCode returns Text.size() when no code is lacking.
bool TFallbackFonts::NeedsFallback(std::string_view Text, const TPDFFontEntry* Font) const
{
    if (std::memchr(Text.data(), Escape, Text.size()))
        return true;
    uint16_t Code = 0;
    return LackingCode(Text, 0, Font, Code) < Text.size();
}

size_t TFallbackFonts::LackingCode(std::string_view Text, size_t From, const TPDFFontEntry* Font,
                                   uint16_t& Code)
{
    // A font without an embedded face or without a byte encoding never reports a code as lacking.
    if (!Font || !Font->Embedded || !Font->Embedded->HasByteEncoding())
        return Text.size();
    return Font->Embedded->FindLackingCode(Text, From, Code);
}

// The piece points at bytes Begin to End of run R's own text and keeps the run's font, scale,
// colour and style.
TFallbackFonts::TPiece TFallbackFonts::PieceOf(const TPDFTextRun& Run, size_t R, size_t Begin,
                                               size_t End)
{
    return {Run.Font, R, Begin, End, Run.Scale, Run.Color, Run.Bolder, Run.Slanted};
}

// Appends C's code in fallback font F to Codes_. The last piece is extended when it has the same
// font, scale, colour, style and block, ends where the new code begins, and has no shift, rise or
// marked-content end; otherwise a new piece starts.
void TFallbackFonts::AddCharacter(TPDFPage& Page, const TPDFTextRun& Run, char32_t C, TFallback& F,
                                  float Scale)
{
    // A fallback font's regular glyphs take the style the run's embedded
    // font stands for drawn.
    const TPDFEmbeddedFont* Face = Run.Font ? Run.Font->Embedded : nullptr;
    const bool Bolder = Run.Bolder || (Face && Face->StandsForBold());
    const bool Slanted = Run.Slanted || (Face && Face->StandsForItalic());
    const size_t Begin = Codes_.size();
    F.Embedded->AppendCode(C, Codes_);
    TPiece* Last = Pieces_.empty() ? nullptr : &Pieces_.back();
    if (Last && Last->Run == TPiece::kCodes && Last->Font == F.Entry && Last->Scale == Scale
        && Last->Color == Run.Color && Last->Bolder == Bolder && Last->Slanted == Slanted
        && Last->End == Begin && Last->Block == Block_ && Last->Shift == 0 && Last->Rise == 0
        && !Last->EndMark)
        Last->End = Codes_.size();
    else
        Pieces_.push_back({F.Entry, TPiece::kCodes, Begin, Codes_.size(), Scale, Run.Color, Bolder,
                           Slanted, 0, 0, Block_});
    UseOnPage(Page, F);
}

void TFallbackFonts::TextOut(TPDFPage& Page, int32_t X, double Y, std::string_view Text,
                             const TPDFFontEntry* Main)
{
    TextOut(Page, Page.Canvas(), X, Y, Text, Main);
}

// Text with no escape byte and no lacking code is drawn as it stands, with no layout.
void TFallbackFonts::TextOut(TPDFPage& Page, TPDFCanvas& Canvas, int32_t X, double Y,
                             std::string_view Text, const TPDFFontEntry* Main)
{
    if (!NeedsFallback(Text, Main)) {
        Canvas.TextOut(X, Y, Text, Main);
        return;
    }
    TextOut(Page, X, Y, std::vector<TPDFTextRun>{{Main, Text}}, &Canvas);
}

// Splits an escaped stretch into clusters with their widths and fallback fonts. Each character
// spans from its escape byte to the end of its UTF-8 bytes, and a character that fails to decode
// takes the rest of the stretch with C = 0. When no character needs shaping, each character is a
// cluster of its own, measured by FallbackUnits.
void TFallbackFonts::Clusters(std::string_view Run, std::vector<TCluster>& Out) const
{
    Out.clear();
    struct TCharacter {
        char32_t C;
        size_t Begin, End;
    };
    std::vector<TCharacter> Characters;
    bool Shaping = false;
    for (size_t At = 0; At < Run.size();) {
        size_t Next = At + 1;
        char32_t C = 0;
        if (!DecodeUtf8(Run, Next, C))
            Next = Run.size();
        Characters.push_back({C, At, Next});
        Shaping = Shaping || NeedsShaping(C);
        At = Next;
    }
    const auto Single = [&](const TCharacter& Ch) {
        TCluster K{Ch.Begin, Ch.End, FallbackUnits(Ch.C), FallbackFor(Ch.C), Ch.C, {}, {}, {}, {}, {}, {}, {}};
        Out.push_back(std::move(K));
    };
    if (!Shaping) {
        for (const TCharacter& Ch : Characters)
            Single(Ch);
        return;
    }
    size_t I = 0;
    // Marks at the start go over the character before the run.
    for (; I < Characters.size() && IsMark(Characters[I].C); ++I) {
        // These leading marks get Units 0 and are marked Attached when some font has them, so that
        // Layout can put them over the code-page character before the stretch.
        TCluster K{Characters[I].Begin, Characters[I].End, 0, FallbackFor(Characters[I].C),
                   Characters[I].C, {}, {}, {}, {}, {}, {}, {}};
        K.Attached = K.Font != nullptr;
        K.Text.assign(1, K.C);
        Out.push_back(std::move(K));
    }
    // SubRun numbers each piece shaped together, so that Layout can tell where one piece's
    // clusters end and the next piece's begin.
    uint32_t SubRun = 0;
    while (I < Characters.size()) {
        // A piece in one font and one direction; marks and joiners stay
        // with the character they follow where its font has them.
        TFallback* F = FallbackFor(Characters[I].C);
        // A neutral start (-1) takes the direction of the first strong character after it. A
        // strong character of the other direction, or one whose fallback font differs, ends the
        // piece.
        int Direction = DirectionOf(Characters[I].C);
        bool Shaped = NeedsShaping(Characters[I].C);
        size_t J = I + 1;
        for (; J < Characters.size(); ++J) {
            const char32_t C = Characters[J].C;
            // A mark or invisible character stays in the piece when the piece has a font and that
            // font has the mark (invisible characters always stay), even where the character's own
            // fallback font would differ.
            if ((IsMark(C) || IsInvisible(C)) && F && (IsInvisible(C) || F->Embedded->Glyph(C))) {
                Shaped = true;
                continue;
            }
            const int D = DirectionOf(C);
            if (FallbackFor(C) != F || (D >= 0 && Direction >= 0 && D != Direction))
                break;
            if (Direction < 0)
                Direction = D;
            Shaped = Shaped || NeedsShaping(C);
        }
        // A piece with no font, or with nothing in it that needs shaping, falls back to one
        // cluster per character.
        if (!F || !Shaped) {
            for (; I < J; ++I)
                Single(Characters[I]);
            continue;
        }
        std::u32string Text;
        for (size_t K = I; K < J; ++K)
            Text += Characters[K].C;
        const bool RightToLeft = Direction == 1;
        const std::vector<TPDFEmbeddedFont::TShapedGlyph> Glyphs = F->Embedded->Shape(Text, RightToLeft);
        // The shaper's cluster values are offsets into Text. Sorting them, removing duplicates and
        // adding 0 gives the first character of each cluster: glyph clusters 2, 0, 0 for three
        // characters give starts 0 and 2, so characters 0 and 1 form one cluster and character 2
        // another.
        std::vector<uint32_t> Starts;
        for (const auto& G : Glyphs)
            Starts.push_back(G.Cluster);
        Starts.push_back(0);
        std::sort(Starts.begin(), Starts.end());
        Starts.erase(std::unique(Starts.begin(), Starts.end()), Starts.end());
        for (size_t N = 0; N < Starts.size(); ++N) {
            const size_t First = Starts[N];
            const size_t Last = N + 1 < Starts.size() ? Starts[N + 1] : Text.size();
            // Begin and End map the cluster back onto the stretch's bytes, from the first
            // character's escape byte to the end of the last character's UTF-8.
            TCluster K{Characters[I + First].Begin, Characters[I + Last - 1].End, 0, F,
                       Text[First], {}, {}, {}, {}, {}, {}, {}};
            K.Shaped = true;
            K.RightToLeft = RightToLeft;
            K.SubRun = SubRun;
            K.Text = Text.substr(First, Last - First);
            // Only glyphs whose cluster equals First belong here, and their advances add up to the
            // cluster's shaped width.
            for (const auto& G : Glyphs)
                if (G.Cluster == First) {
                    K.Glyphs.push_back(G);
                    K.Advance += G.Advance;
                }
            // A cluster made only of marks and invisible characters takes no width. In a
            // monospaced face the shaped width is rounded up to whole cells, at least one: an
            // advance of 1100 with 600-unit cells gives ceil(1.83) = 2 cells, 1200 units, and the
            // 1e-6 keeps an advance of exactly 1200 at 2 cells despite rounding error.
            const bool Empty = std::all_of(K.Text.begin(), K.Text.end(),
                                           [](char32_t C) { return IsMark(C) || IsInvisible(C); });
            if (Empty)
                K.Units = 0;
            else if (Monospaced_)
                K.Units = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(K.Advance / CellUnits_ - 1e-6)))
                          * CellUnits_;
            else
                K.Units = std::max<int64_t>(0, std::llround(K.Advance));
            Out.push_back(std::move(K));
        }
        ++SubRun;
        I = J;
    }
}

// Reports each cluster's end offset in Run and its width in units, in the order Clusters gives
// them.
void TFallbackFonts::ClusterUnits(std::string_view Run,
                                  const std::function<void(size_t End, int64_t Units)>& Visit) const
{
    std::vector<TCluster> List;
    Clusters(Run, List);
    for (const TCluster& K : List)
        Visit(K.End, K.Units);
}

// Gives the width of one code-page code at Scale percent. In a monospaced face a two-byte code
// takes two cells, so 0x82A0 in a Japanese face at 100 is 1000 units and a one-byte code 500;
// otherwise the one or two bytes are measured with UnitFont_.
int64_t TFallbackFonts::CodeUnits(uint16_t Code, float Scale) const
{
    if (Monospaced_)
        return static_cast<int64_t>((Code > 0xFF ? 2 : 1) * CellUnits_ * Scale / 100);
    // Bytes holds the code with its high byte first, and a one-byte code uses only the low byte.
    char Bytes[2] = {static_cast<char>(Code >> 8), static_cast<char>(Code & 0xFF)};
    const std::string_view Text = Code > 0xFF ? std::string_view(Bytes, 2) : std::string_view(Bytes + 1, 1);
    return static_cast<int64_t>(TextWidth(UnitFont_, Text) * Scale / 100);
}

// Adds the pieces of one cluster K in its fallback font. Before is the width of the character
// drawn just before it, and it is used only to centre an attached mark.
void TFallbackFonts::AddCluster(TPDFPage& Page, const TPDFTextRun& Run, const TCluster& K,
                                double Before)
{
    TFallback& F = *K.Font;
    const TPDFEmbeddedFont* Face = Run.Font ? Run.Font->Embedded : nullptr;
    const bool Bolder = Run.Bolder || (Face && Face->StandsForBold());
    const bool Slanted = Run.Slanted || (Face && Face->StandsForItalic());
    std::vector<TPDFEmbeddedFont::TShapedGlyph> Glyphs = K.Glyphs;
    double Pen = 0, Target = static_cast<double>(K.Units);
    float Scale = 100;
    if (K.Attached) {
        // A mark alone: its ink centred over the character before it.
        Glyphs = F.Embedded->Shape(K.Text, false);
        // The glyph's ink centre lands half of Before to the left of the current position, over
        // the middle of the character before it. With zero advances, the pen does not move.
        Pen = -Before / 2 - (Glyphs.empty() ? 0 : F.Embedded->InkCenter(Glyphs.front().Glyph));
        for (auto& G : Glyphs)
            G.Advance = 0;
    } else if (Monospaced_ && K.Advance > 0 && K.Units > 0) {
        // Stretched to its cells: joining letters stay joined, and readers
        // see no gap inside a word.
        Scale = static_cast<float>(K.Units / K.Advance * 100);
        Target = K.Advance;
    }
    // A cluster of several glyphs is copied as its text (readers would
    // see gaps between the glyphs that carry the text and those that do
    // not).
    const size_t FirstPiece = Pieces_.size();
    // Spanned means that several glyphs make up the cluster, so its text is given once, through
    // /ActualText.
    const bool Spanned = Glyphs.size() > 1 && !K.Attached;
    // Each glyph copies as the character it stands for in the font's
    // character map; the characters that no glyph stands for alone
    // (ligatures, conjuncts, contextual forms) go to the widest glyph.
    std::vector<std::u32string> Texts(Glyphs.size());
    std::u32string Leftover;
    std::vector<bool> Taken(Glyphs.size());
    // Each character goes to the first glyph that is not yet taken and is that character's own
    // glyph in the font's map; glyph 0 never matches.
    for (const char32_t C : K.Text) {
        const uint16_t Own = F.Embedded->Glyph(C);
        size_t G = 0;
        while (G < Glyphs.size() && (Taken[G] || Glyphs[G].Glyph != Own || Own == 0))
            ++G;
        if (G < Glyphs.size()) {
            Taken[G] = true;
            Texts[G] = C;
        } else {
            Leftover += C;
        }
    }
    // When characters are left over, the widest glyph carries them together with its own
    // character, in K.Text's order; a conjunct shaped to one glyph thus copies as the whole
    // cluster.
    if (!Leftover.empty() && !Glyphs.empty()) {
        size_t Widest = 0;
        for (size_t G = 1; G < Glyphs.size(); ++G)
            if (Glyphs[G].Advance > Glyphs[Widest].Advance)
                Widest = G;
        // In logical order with the character the glyph stands for.
        std::u32string Joined;
        for (const char32_t C : K.Text)
            if (Leftover.find(C) != std::u32string::npos || (Taken[Widest] && Texts[Widest].find(C) != std::u32string::npos))
                Joined += C;
        Texts[Widest] = Joined;
    }
    // A glyph left without a character of its own (a vowel sign's other
    // form, a piece of a decomposed vowel) copies as a zero width space:
    // readers that take no /ActualText then give back the cluster with an
    // invisible character beside it instead of a replacement character.
    if (Spanned)
        for (std::u32string& Text : Texts)
            if (Text.empty())
                Text = U"\u200B";
    double At = 0; // where the text position is, unscaled
    size_t Index = 0;
    for (const auto& G : Glyphs) {
        // Shift moves the glyph from where the text position stands (At) to where the shaper puts
        // it (Pen plus XOffset), rounded to hundredths: with At and Pen at 0 and an XOffset of
        // -50, Shift is 50.
        const double X = Pen + G.XOffset;
        const float Shift = static_cast<float>(std::round((At - X) * 100) / 100);
        const size_t Begin = Codes_.size();
        F.Embedded->AppendGlyph(G.Glyph, Texts[Index++], Codes_);
        const float Rise = static_cast<float>(std::round(G.YOffset * 100) / 100);
        TPiece* Last = Pieces_.empty() ? nullptr : &Pieces_.back();
        // A glyph joins the previous piece only when it has no shift and the same style and rise.
        // A spanned cluster's first glyph always starts a new piece, so that the marked content
        // can begin at it.
        if (Shift == 0 && Last && (!Spanned || Pieces_.size() > FirstPiece) && !Last->EndMark
            && Last->Run == TPiece::kCodes && Last->Font == F.Entry
            && Last->Scale == Scale && Last->Color == Run.Color && Last->Bolder == Bolder
            && Last->Slanted == Slanted && Last->End == Begin && Last->Rise == Rise
            && Last->Block == Block_)
            Last->End = Codes_.size();
        else
            Pieces_.push_back({F.Entry, TPiece::kCodes, Begin, Codes_.size(), Scale, Run.Color,
                               Bolder, Slanted, Shift, Rise, Block_});
        // At minus Shift is X, so At becomes the glyph's drawn position plus its advance in the
        // font, which can differ from the shaper's G.Advance.
        At = At - Shift + F.Embedded->Advance(G.Glyph);
        Pen += G.Advance;
    }
    // Rest is an empty piece that carries only a shift, taking the position from where the glyphs
    // left it to Target. For an attached mark K.Units is 0, so Rest brings the position back to
    // where the mark began.
    const float Rest = static_cast<float>(std::round((At - Target) * 100) / 100);
    if (Rest != 0)
        Pieces_.push_back({F.Entry, TPiece::kCodes, Codes_.size(), Codes_.size(), Scale, Run.Color,
                           Bolder, Slanted, Rest, 0, Block_});
    // The cluster's first piece opens the marked content with the cluster's text in UTF-16, and
    // its last piece ends it.
    if (Spanned && Pieces_.size() > FirstPiece) {
        Pieces_[FirstPiece].Mark = static_cast<int>(Marks_.size());
        Pieces_.back().EndMark = true;
        std::u16string Text;
        for (const char32_t C : K.Text)
            AppendUtf16(Text, C);
        Marks_.push_back(ActualText(Text));
    }
    UseOnPage(Page, F);
}

// When no run needs a fallback, the runs go to the canvas unchanged. Otherwise Layout fills Runs_,
// which points into the runs' texts and into Codes_, and Runs_ is drawn at once.
void TFallbackFonts::TextOut(TPDFPage& Page, int32_t X, double Y,
                             const std::vector<TPDFTextRun>& Runs, TPDFCanvas* On)
{
    TPDFCanvas& Canvas = On ? *On : Page.Canvas();
    if (std::none_of(Runs.begin(), Runs.end(),
                     [this](const TPDFTextRun& R) { return NeedsFallback(R.Text, R.Font); })) {
        Canvas.TextOut(X, Y, Runs);
        return;
    }
    Layout(Page, Runs);
    Canvas.TextOut(X, Y, Runs_);
}

// For a line with right-to-left text, lays the line out and fills Spans in visual order from the
// left, each span with its run, left edge and width in units; adjacent blocks of the same run that
// touch are merged. Returns false, with Spans empty, when no run has an escaped right-to-left
// character.
bool TFallbackFonts::VisualSpans(TPDFPage& Page, const std::vector<TPDFTextRun>& Runs,
                                 std::vector<TRunSpan>& Spans)
{
    Spans.clear();
    if (std::none_of(Runs.begin(), Runs.end(),
                     [this](const TPDFTextRun& R) { return HasRightToLeft(R.Text, Escape); }))
        return false;
    Layout(Page, Runs);
    int64_t Left = 0;
    for (const size_t B : Order_) {
        const TBlock& Block = Blocks_[B];
        if (!Spans.empty() && Spans.back().Run == Block.Run && Spans.back().Left + Spans.back().Units == Left)
            Spans.back().Units += Block.Units;
        else
            Spans.push_back({Block.Run, Left, Block.Units});
        Left += Block.Units;
    }
    return true;
}

void TFallbackFonts::Layout(TPDFPage& Page, const std::vector<TPDFTextRun>& Runs)
{
    // The pieces point into the runs' texts and into Codes_, which is
    // complete before the first view into it is taken.
    std::vector<TPiece>& Pieces = Pieces_;
    Pieces.clear();
    Codes_.clear();
    Blocks_.clear();
    Logical_.clear();
    Marks_.clear();
    Block_ = 0;
    // Bidi_ is on only when some escaped character is right to left, and only then are blocks and
    // logical text built and one piece made per code.
    Bidi_ = std::any_of(Runs.begin(), Runs.end(),
                        [this](const TPDFTextRun& R) { return HasRightToLeft(R.Text, Escape); });
    // The code page is recovered from the escape byte it uses.
    const TFontCharset Charset = Escape == FallbackEscape(fcCp932) ? fcCp932 : fcWindows1252;
    // A line with right-to-left text is cut into blocks (a character, or
    // text shaped together) that are then put in visual order.
    size_t Current = 0; // the run laid out
    // StartBlock opens a new block at the current end of the logical text, belonging to the run
    // being laid out.
    const auto StartBlock = [this, &Current] {
        if (Bidi_) {
            Block_ = static_cast<uint32_t>(Blocks_.size());
            Blocks_.push_back({Logical_.size(), Logical_.size(), 0, 0, 0, Current, 0});
        }
    };
    const auto Width = [this](int64_t Units) {
        if (Bidi_ && !Blocks_.empty())
            Blocks_.back().Units += Units;
    };
    const auto Logical = [this, &StartBlock](char32_t C) {
        if (Bidi_) {
            if (Blocks_.empty())
                StartBlock(); // marks at the start of the line
            AppendUtf16(Logical_, C);
            Blocks_.back().LogicalEnd = Logical_.size();
        }
    };
    // The code page's text of a run from From to To: pieces, and the width
    // of its last character for marks that follow.
    double Before = 0;
    // With bidi, each code becomes its own piece and block so that it can be reordered; without
    // it, the whole range is one piece. Before ends as the last code's width, and a lead byte at
    // the very end of the range is read as a one-byte code.
    const auto AddCodes = [&](size_t R, size_t From, size_t To) {
        const std::string_view Text = Runs[R].Text;
        for (size_t K = From; K < To;) {
            const auto B = static_cast<unsigned char>(Text[K]);
            const bool Double = Charset == fcCp932 && IsLeadByte(B) && K + 1 < To;
            const auto Code = static_cast<uint16_t>(Double ? B << 8 | static_cast<unsigned char>(Text[K + 1]) : B);
            const size_t Next = K + (Double ? 2 : 1);
            if (Bidi_) {
                StartBlock();
                Pieces.push_back(PieceOf(Runs[R], R, K, Next));
                Pieces.back().Block = Block_;
                const char32_t C = FontCharacter(Charset, Code);
                // A code with no Unicode character counts as '?', a neutral, when the bidi levels
                // are worked out.
                Logical(C ? C : U'?');
                Width(CodeUnits(Code, Runs[R].Scale));
            }
            if (Next >= To)
                Before = static_cast<double>(CodeUnits(Code, Runs[R].Scale));
            K = Next;
        }
        if (!Bidi_ && To > From)
            Pieces.push_back(PieceOf(Runs[R], R, From, To));
    };
    for (size_t R = 0; R < Runs.size(); ++R) {
        Current = R;
        const std::string_view Text = Runs[R].Text;
        size_t I = 0;
        while (I < Text.size()) {
            const void* Found = std::memchr(Text.data() + I, Escape, Text.size() - I);
            const size_t At = Found ? static_cast<size_t>(static_cast<const char*>(Found) - Text.data())
                                    : Text.size();
            // At is the next escape byte, or the end of the text when there is none; End is where
            // the escaped stretch that starts at At ends.
            const size_t End = At < Text.size() ? FallbackRunEnd(Text, At, Escape) : At;
            if (End > At)
                Clusters(Text.substr(At, End - At), Clusters_);
            // Marks that open the escaped characters are shaped with the
            // character before them, where their font has it, in its cells.
            size_t BaseAt = At;
            uint16_t BaseCode = 0;
            // When the stretch opens with marks that a font can attach, the last code-page
            // character before them is looked for, as a base to shape them with.
            if (End > At && Clusters_.front().Attached) {
                for (size_t K = I; K < At;) {
                    const auto B = static_cast<unsigned char>(Text[K]);
                    const bool Double = Charset == fcCp932 && IsLeadByte(B) && K + 1 < At;
                    BaseAt = K;
                    BaseCode = static_cast<uint16_t>(Double ? B << 8 | static_cast<unsigned char>(Text[K + 1]) : B);
                    K += Double ? 2 : 1;
                }
                const char32_t Base = BaseAt < At ? FontCharacter(Charset, BaseCode) : 0;
                uint16_t Lacking = 0;
                // The base is refused, and the marks are then drawn on their own, when it is a
                // control character or no character, when the marks' font lacks it, or when the
                // main font lacks its code.
                if (Base < 0x20 || !Clusters_.front().Font->Embedded->Glyph(Base)
                    || LackingCode(Text.substr(0, At), BaseAt, Runs[R].Font, Lacking) < At)
                    BaseAt = At;
            }
            for (size_t From = I; From < BaseAt;) {
                // Codes the embedded face has no glyph for are drawn as
                // their characters from a fallback font, fitted to the
                // code's own width.
                uint16_t Code = 0;
                // LackingCode returns BaseAt when every code up to the base has a glyph; the codes
                // before the lacking one go out as they are.
                const size_t Lacking = LackingCode(Text.substr(0, BaseAt), From, Runs[R].Font, Code);
                AddCodes(R, From, Lacking);
                if (Lacking == BaseAt)
                    break;
                // A lacking code is one byte long, or two when it is above 0xFF.
                const size_t Next = Lacking + (Code > 0xFF ? 2 : 1);
                const char32_t C = Runs[R].Font->Embedded->CharacterOfCode(Code);
                StartBlock();
                Logical(C);
                if (TFallback* F = FallbackFor(C))
                    AddCharacter(Page, Runs[R], C, *F, ScaleOf(C, *F, Code > 0xFF ? 2 : 1));
                else
                    Pieces.push_back(PieceOf(Runs[R], R, Lacking, Next));
                Pieces.back().Block = Block_;
                Before = static_cast<double>(CodeUnits(Code, Runs[R].Scale));
                Width(CodeUnits(Code, Runs[R].Scale));
                From = Next;
            }
            if (At == Text.size())
                break;
            I = End;
            size_t N = 0;
            if (BaseAt < At) {
                // The base and the marks that follow it become one shaped cluster in the marks'
                // font, with the base code's width as Units. In a monospaced face AddCluster then
                // stretches the shaped glyphs to that width, and otherwise Rest shifts the
                // position to it.
                TCluster K{BaseAt - At, 0, CodeUnits(BaseCode, Runs[R].Scale), Clusters_.front().Font,
                           FontCharacter(Charset, BaseCode), {}, {}, {}, {}, {}, {}, {}};
                K.Shaped = true;
                K.Text.assign(1, K.C);
                for (; N < Clusters_.size() && Clusters_[N].Attached; ++N)
                    K.Text += Clusters_[N].Text;
                K.Glyphs = K.Font->Embedded->Shape(K.Text, false);
                for (const auto& G : K.Glyphs)
                    K.Advance += G.Advance;
                StartBlock();
                for (const char32_t C : K.Text)
                    Logical(C);
                Width(K.Units);
                AddCluster(Page, Runs[R], K, 0);
            }
            for (; N < Clusters_.size();) {
                const TCluster& K = Clusters_[N];
                // Leading marks that no base took are centred over the code drawn before them,
                // using Before.
                if (K.Attached) {
                    Logical(K.C);
                    AddCluster(Page, Runs[R], K, Before);
                    ++N;
                    continue;
                }
                StartBlock();
                if (!K.Shaped) {
                    Logical(K.C);
                    if (!K.Font) {
                        // A stray escape byte: drawn as the byte it is.
                        Pieces.push_back(PieceOf(Runs[R], R, At + K.Begin, At + K.Begin + 1));
                        Pieces.back().Block = Block_;
                        Width(CodeUnits(static_cast<unsigned char>(Escape), Runs[R].Scale));
                        I = At + K.Begin + 1;
                        break;
                    }
                    AddCharacter(Page, Runs[R], K.C, *K.Font,
                                 ScaleOf(K.C, *K.Font, CharacterCells(K.C, AmbiguousWide_)));
                    Before = static_cast<double>(K.Units);
                    Width(K.Units);
                    ++N;
                    continue;
                }
                // Text shaped together, its clusters from left to right.
                size_t M = N;
                // Clusters with the same SubRun were shaped together. Their logical text and
                // widths go in first, in logical order, and right-to-left clusters are then drawn
                // from the last to the first so that they appear from left to right.
                while (M < Clusters_.size() && Clusters_[M].Shaped && Clusters_[M].SubRun == K.SubRun)
                    ++M;
                for (size_t L = N; L < M; ++L) {
                    for (const char32_t C : Clusters_[L].Text)
                        Logical(C);
                    Width(Clusters_[L].Units);
                }
                for (size_t L = 0; L < M - N; ++L)
                    AddCluster(Page, Runs[R], Clusters_[K.RightToLeft ? M - 1 - L : N + L], Before);
                // Before becomes the width of the logically last cluster, for marks that follow.
                Before = static_cast<double>(Clusters_[M - 1].Units);
                N = M;
            }
        }
    }
    if (Bidi_)
        ReorderPieces(Runs.data());
    Runs_.clear();
    for (const TPiece& P : Pieces) {
        const std::string_view Source = P.Run == TPiece::kCodes ? std::string_view(Codes_) : Runs[P.Run].Text;
        TPDFTextRun Run{P.Font, Source.substr(P.Begin, P.End - P.Begin), P.Scale, P.Color, P.Bolder, P.Slanted};
        Run.Shift = P.Shift;
        Run.Rise = P.Rise;
        // Only a spanned cluster's first piece opens marked content (Begin) and only its last
        // piece ends it (End); ReorderPieces clears both in right-to-left text.
        if (P.Mark >= 0)
            Run.Begin = Marks_[static_cast<size_t>(P.Mark)];
        Run.End = P.EndMark;
        Runs_.push_back(Run);
    }
}

// Gets each block's embedding level from ICU at the block's first logical unit, orders the blocks
// by rule L2, and rebuilds Pieces_ in visual order. The paragraph direction comes from the first
// strong character, and it is left to right when there is none.
void TFallbackFonts::ReorderPieces(const TPDFTextRun* Runs)
{
    UErrorCode Error = U_ZERO_ERROR;
    UBiDi* Para = ubidi_open();
    ubidi_setPara(Para, reinterpret_cast<const UChar*>(Logical_.data()),
                  static_cast<int32_t>(Logical_.size()), UBIDI_DEFAULT_LTR, nullptr, &Error);
    // If ICU fails, every block takes level 0 and stays in logical order; a block with no logical
    // text takes the paragraph's level.
    const UBiDiLevel ParaLevel = U_SUCCESS(Error) ? ubidi_getParaLevel(Para) : 0;
    for (TBlock& B : Blocks_)
        B.Level = U_SUCCESS(Error) && B.LogicalBegin < Logical_.size()
                      ? ubidi_getLevelAt(Para, static_cast<int32_t>(B.LogicalBegin))
                      : ParaLevel;
    ubidi_close(Para);
    // A block's pieces are consecutive, so its first and last indices are enough to hold them.
    for (size_t P = 0; P < Pieces_.size(); ++P) {
        TBlock& B = Blocks_[Pieces_[P].Block];
        if (B.PieceEnd == 0)
            B.PieceBegin = P;
        B.PieceEnd = P + 1;
    }
    // Rule L2: from the highest level to the lowest odd one, every
    // sequence of blocks at that level or higher is turned round.
    std::vector<size_t>& Order = Order_;
    Order.assign(Blocks_.size(), 0);
    for (size_t B = 0; B < Order.size(); ++B)
        Order[B] = B;
    // LowestOdd stays 255 when no level is odd, and then nothing is turned round. With levels 0,
    // 1, 1, 2, 1, Highest is 2 and LowestOdd is 1: the level-2 block is turned round on its own,
    // then the four blocks at level 1 or above are turned round together.
    uint8_t Highest = 0, LowestOdd = 255;
    for (const TBlock& B : Blocks_) {
        Highest = std::max(Highest, B.Level);
        if (B.Level & 1)
            LowestOdd = std::min(LowestOdd, B.Level);
    }
    for (int Level = Highest; Level >= LowestOdd && Level > 0; --Level)
        for (size_t B = 0; B < Order.size();) {
            if (Blocks_[Order[B]].Level < Level) {
                ++B;
                continue;
            }
            size_t E = B;
            while (E < Order.size() && Blocks_[Order[E]].Level >= Level)
                ++E;
            std::reverse(Order.begin() + static_cast<std::ptrdiff_t>(B),
                         Order.begin() + static_cast<std::ptrdiff_t>(E));
            B = E;
        }
    std::vector<TPiece> Visual;
    Visual.reserve(Pieces_.size());
    for (size_t N = 0; N < Order.size();) {
        const TBlock& First = Blocks_[Order[N]];
        // Level-0 blocks are copied as they are; a stretch of blocks above level 0 is copied in
        // its new order.
        if (First.Level == 0) {
            Visual.insert(Visual.end(), Pieces_.begin() + static_cast<std::ptrdiff_t>(First.PieceBegin),
                          Pieces_.begin() + static_cast<std::ptrdiff_t>(First.PieceEnd));
            ++N;
            continue;
        }
        // Right-to-left text with what it holds.
        size_t M = N;
        const size_t Start = Visual.size();
        for (; M < Order.size() && Blocks_[Order[M]].Level > 0; ++M) {
            const TBlock& B = Blocks_[Order[M]];
            for (size_t P = B.PieceBegin; P < B.PieceEnd; ++P) {
                TPiece Piece = Pieces_[P];
                // A bracket of the code page in right-to-left text is drawn
                // as its mirror image.
                if ((B.Level & 1) && Piece.Run != TPiece::kCodes && Piece.End == Piece.Begin + 1) {
                    const char Byte = Runs[Piece.Run].Text[Piece.Begin];
                    const UChar32 Mirror = u_charMirror(static_cast<unsigned char>(Byte));
                    // Only a one-byte ASCII bracket with an ASCII mirror is swapped, so '(' is
                    // drawn as ')'. The mirror goes into Codes_ as a new piece that keeps the
                    // run's font.
                    if (Byte > 0 && Mirror != Byte && Mirror < 0x80) {
                        Piece.Run = TPiece::kCodes;
                        Piece.Begin = Codes_.size();
                        Codes_ += static_cast<char>(Mirror);
                        Piece.End = Codes_.size();
                    }
                }
                Visual.push_back(Piece);
            }
        }
        // Readers put right-to-left text drawn in visual order back in
        // logical order themselves (poppler) or give it as drawn; a
        // cluster's text of its own would be turned round by them.
        for (size_t P = Start; P < Visual.size(); ++P) {
            Visual[P].Mark = -1;
            Visual[P].EndMark = false;
        }
        N = M;
    }
    Pieces_ = std::move(Visual);
}
