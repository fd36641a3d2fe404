#include "convert/FallbackFonts.h"

#include "convert/ConvertSettings.h"

#include "platform/CodePage.h"
#include "platform/Messages.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// The fontconfig pattern of the fonts a face falls back on: its own kind.
std::string FallbackPattern(TPDFFontType FontType)
{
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
    const int Face = FontType / 4;
    return FontType == FontTypeOf(Face, true, false) || FontType == FontTypeOf(Face, true, true);
}

bool IsItalicFontType(TPDFFontType FontType)
{
    const int Face = FontType / 4;
    return FontType == FontTypeOf(Face, false, true) || FontType == FontTypeOf(Face, true, true);
}

} // namespace

std::unique_ptr<TPDFEmbeddedFont> OpenEmbeddedFace(TPDFFontType FontType)
{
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
    const TFace& Face = kFaces[FontType / 4];
    TFontFile File;
    if (Japanese) {
        // The first font in fontconfig's order that has kana and kanji.
        TFontFinder Finder(Face.Pattern);
        const TFontFile* Found = Finder.FontFor(U'\u3042');
        if (Found && Finder.FontFor(U'\u6F22') == Found)
            File = *Found;
    } else {
        std::string Pattern = Face.Pattern;
        Pattern += Bold ? ":weight=bold" : ":weight=regular";
        Pattern += Italic ? ":slant=italic" : ":slant=roman";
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
    std::array<bool, 256> Lead{};
    if (Japanese)
        for (int B = 0; B < 256; ++B)
            Lead[static_cast<size_t>(B)] = IsLeadByte(static_cast<unsigned char>(B));
    // The Japanese faces keep their grid: 500 a one-byte, 1000 a two-byte code.
    Font->SetByteEncoding(
        Lead, [Charset](uint16_t Code) { return FontCharacter(Charset, Code); }, Japanese ? 500 : 0);
    return Font;
}

TFallbackFonts::TFallbackFonts(TPDFFontType FontType, TPDFVellumark& Document)
    : Document_(Document), Monospaced_(FontType <= ftCourierOblique),
      AmbiguousWide_(FontType <= ftMinchoBoldItalic),
      CellUnits_(FontType <= ftMinchoBoldItalic ? 500 : 600), Pattern_(FallbackPattern(FontType))
{
    Escape = FallbackEscape(FontType <= ftMinchoBoldItalic ? fcCp932 : fcWindows1252);
}

TFallbackFonts::~TFallbackFonts() = default;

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
    if (!F.Entry && !F.Font)
        return nullptr;
    if (!F.Entry) {
        F.Embedded = F.Font.get();
        F.Entry = Document_.Font().AddEmbeddedFont(std::move(F.Font));
    }
    return F.Embedded->Glyph(C) ? &F : nullptr;
}

bool TFallbackFonts::CanDraw(char32_t C)
{
    return FallbackFor(C) != nullptr;
}

int64_t TFallbackFonts::FallbackUnits(char32_t C) const
{
    if (Monospaced_)
        return static_cast<int64_t>(CharacterCells(C, AmbiguousWide_)) * CellUnits_;
    const TFallback* F = FallbackFor(C);
    return F ? F->Embedded->Advance(F->Embedded->Glyph(C)) : 0;
}

float TFallbackFonts::ScaleOf(char32_t C, const TFallback& F, int Cells) const
{
    if (!Monospaced_)
        return 100;
    const int Advance = F.Embedded->Advance(F.Embedded->Glyph(C));
    if (Advance <= 0 || Cells == 0)
        return 100;
    return static_cast<float>(Cells * CellUnits_) * 100.0f / static_cast<float>(Advance);
}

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
    if (!Font || !Font->Embedded || !Font->Embedded->HasByteEncoding())
        return Text.size();
    return Font->Embedded->FindLackingCode(Text, From, Code);
}

TFallbackFonts::TPiece TFallbackFonts::PieceOf(const TPDFTextRun& Run, size_t R, size_t Begin,
                                               size_t End)
{
    return {Run.Font, R, Begin, End, Run.Scale, Run.Color, Run.Bolder, Run.Slanted};
}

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
        && Last->End == Begin)
        Last->End = Codes_.size();
    else
        Pieces_.push_back(
            {F.Entry, TPiece::kCodes, Begin, Codes_.size(), Scale, Run.Color, Bolder, Slanted});
    UseOnPage(Page, F);
}

void TFallbackFonts::TextOut(TPDFPage& Page, int32_t X, double Y, std::string_view Text,
                             const TPDFFontEntry* Main)
{
    TextOut(Page, Page.Canvas(), X, Y, Text, Main);
}

void TFallbackFonts::TextOut(TPDFPage& Page, TPDFCanvas& Canvas, int32_t X, double Y,
                             std::string_view Text, const TPDFFontEntry* Main)
{
    if (!NeedsFallback(Text, Main)) {
        Canvas.TextOut(X, Y, Text, Main);
        return;
    }
    TextOut(Page, X, Y, std::vector<TPDFTextRun>{{Main, Text}}, &Canvas);
}

void TFallbackFonts::TextOut(TPDFPage& Page, int32_t X, double Y,
                             const std::vector<TPDFTextRun>& Runs, TPDFCanvas* On)
{
    TPDFCanvas& Canvas = On ? *On : Page.Canvas();
    if (std::none_of(Runs.begin(), Runs.end(),
                     [this](const TPDFTextRun& R) { return NeedsFallback(R.Text, R.Font); })) {
        Canvas.TextOut(X, Y, Runs);
        return;
    }
    // The pieces point into the runs' texts and into Codes_, which is
    // complete before the first view into it is taken.
    std::vector<TPiece>& Pieces = Pieces_;
    Pieces.clear();
    Codes_.clear();
    for (size_t R = 0; R < Runs.size(); ++R) {
        const std::string_view Text = Runs[R].Text;
        size_t I = 0;
        while (I < Text.size()) {
            const void* Found = std::memchr(Text.data() + I, Escape, Text.size() - I);
            const size_t At = Found ? static_cast<size_t>(static_cast<const char*>(Found) - Text.data())
                                    : Text.size();
            for (size_t From = I; From < At;) {
                // Codes the embedded face has no glyph for are drawn as
                // their characters from a fallback font, fitted to the
                // code's own width.
                uint16_t Code = 0;
                const size_t Lacking = LackingCode(Text.substr(0, At), From, Runs[R].Font, Code);
                if (Lacking > From)
                    Pieces.push_back(PieceOf(Runs[R], R, From, Lacking));
                if (Lacking == At)
                    break;
                const size_t Next = Lacking + (Code > 0xFF ? 2 : 1);
                const char32_t C = Runs[R].Font->Embedded->CharacterOfCode(Code);
                if (TFallback* F = FallbackFor(C))
                    AddCharacter(Page, Runs[R], C, *F, ScaleOf(C, *F, Code > 0xFF ? 2 : 1));
                else
                    Pieces.push_back(PieceOf(Runs[R], R, Lacking, Next));
                From = Next;
            }
            if (At == Text.size())
                break;
            size_t Next = At + 1;
            char32_t C = 0;
            TFallback* F = Next < Text.size() && DecodeUtf8(Text, Next, C) ? FallbackFor(C) : nullptr;
            if (!F) {
                Pieces.push_back(PieceOf(Runs[R], R, At, At + 1)); // a stray escape byte
                I = At + 1;
                continue;
            }
            AddCharacter(Page, Runs[R], C, *F, ScaleOf(C, *F, CharacterCells(C, AmbiguousWide_)));
            I = Next;
        }
    }
    Runs_.clear();
    for (const TPiece& P : Pieces) {
        const std::string_view Source = P.Run == TPiece::kCodes ? std::string_view(Codes_) : Runs[P.Run].Text;
        Runs_.push_back(
            {P.Font, Source.substr(P.Begin, P.End - P.Begin), P.Scale, P.Color, P.Bolder, P.Slanted});
    }
    Canvas.TextOut(X, Y, Runs_);
}
