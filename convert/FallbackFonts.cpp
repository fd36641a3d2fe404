#include "convert/FallbackFonts.h"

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

} // namespace

std::unique_ptr<TPDFEmbeddedFont> OpenEmbeddedFace(TPDFFontType FontType)
{
    const bool Japanese = FontType <= ftMinchoBoldItalic;
    const bool Bold = FontType == ftGothicBold || FontType == ftGothicBoldItalic
                      || FontType == ftMinchoBold || FontType == ftMinchoBoldItalic
                      || FontType == ftCourierBold || FontType == ftCourierBoldOblique
                      || FontType == ftHelveticaBold || FontType == ftHelveticaBoldOblique
                      || FontType == ftTimesBold || FontType == ftTimesBoldItalic;
    const bool Italic = FontType == ftGothicItalic || FontType == ftGothicBoldItalic
                        || FontType == ftMinchoItalic || FontType == ftMinchoBoldItalic
                        || FontType == ftCourierOblique || FontType == ftCourierBoldOblique
                        || FontType == ftHelveticaOblique || FontType == ftHelveticaBoldOblique
                        || FontType == ftTimesItalic || FontType == ftTimesBoldItalic;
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

float TFallbackFonts::ScaleOf(char32_t C, const TFallback& F) const
{
    if (!Monospaced_)
        return 100;
    const int Advance = F.Embedded->Advance(F.Embedded->Glyph(C));
    const int Cells = CharacterCells(C, AmbiguousWide_);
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

void TFallbackFonts::TextOut(TPDFPage& Page, int32_t X, int32_t Y, std::string_view Text,
                             const TPDFFontEntry* Main)
{
    TextOut(Page, Page.Canvas(), X, Y, Text, Main);
}

void TFallbackFonts::TextOut(TPDFPage& Page, TPDFCanvas& Canvas, int32_t X, int32_t Y,
                             std::string_view Text, const TPDFFontEntry* Main)
{
    if (!std::memchr(Text.data(), Escape, Text.size())) {
        Canvas.TextOut(X, Y, Text, Main);
        return;
    }
    TextOut(Page, X, Y, std::vector<TPDFTextRun>{{Main, Text}}, &Canvas);
}

void TFallbackFonts::TextOut(TPDFPage& Page, int32_t X, int32_t Y,
                             const std::vector<TPDFTextRun>& Runs, TPDFCanvas* On)
{
    TPDFCanvas& Canvas = On ? *On : Page.Canvas();
    if (std::none_of(Runs.begin(), Runs.end(), [this](const TPDFTextRun& R) {
            return std::memchr(R.Text.data(), Escape, R.Text.size()) != nullptr;
        })) {
        Canvas.TextOut(X, Y, Runs);
        return;
    }
    // The pieces point into the runs' texts and into Codes_, which is
    // complete before the first view into it is taken.
    struct TPiece {
        const TPDFFontEntry* Font;
        size_t Run;        // the run whose text holds it; npos: Codes_
        size_t Begin, End; // in that text
        float Scale;
        std::optional<TColor> Color;
    };
    constexpr size_t kCodes = std::string::npos;
    std::vector<TPiece> Pieces;
    Codes_.clear();
    for (size_t R = 0; R < Runs.size(); ++R) {
        const std::string_view Text = Runs[R].Text;
        const std::optional<TColor> Color = Runs[R].Color;
        size_t I = 0;
        while (I < Text.size()) {
            const void* Found = std::memchr(Text.data() + I, Escape, Text.size() - I);
            const size_t At = Found ? static_cast<size_t>(static_cast<const char*>(Found) - Text.data())
                                    : Text.size();
            if (At > I)
                Pieces.push_back({Runs[R].Font, R, I, At, Runs[R].Scale, Color});
            if (At == Text.size())
                break;
            size_t Next = At + 1;
            char32_t C = 0;
            TFallback* F = Next < Text.size() && DecodeUtf8(Text, Next, C) ? FallbackFor(C) : nullptr;
            if (!F) {
                Pieces.push_back({Runs[R].Font, R, At, At + 1, Runs[R].Scale, Color}); // a stray escape byte
                I = At + 1;
                continue;
            }
            const float Scale = ScaleOf(C, *F);
            const size_t Begin = Codes_.size();
            F->Embedded->AppendCode(C, Codes_);
            TPiece* Last = Pieces.empty() ? nullptr : &Pieces.back();
            if (Last && Last->Run == kCodes && Last->Font == F->Entry && Last->Scale == Scale
                && Last->Color == Color && Last->End == Begin)
                Last->End = Codes_.size();
            else
                Pieces.push_back({F->Entry, kCodes, Begin, Codes_.size(), Scale, Color});
            UseOnPage(Page, *F);
            I = Next;
        }
    }
    Runs_.clear();
    for (const TPiece& P : Pieces) {
        const std::string_view Source = P.Run == kCodes ? std::string_view(Codes_) : Runs[P.Run].Text;
        Runs_.push_back({P.Font, Source.substr(P.Begin, P.End - P.Begin), P.Scale, P.Color});
    }
    Canvas.TextOut(X, Y, Runs_);
}
