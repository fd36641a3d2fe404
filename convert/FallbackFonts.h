// The fonts that draw what the document's font cannot: characters outside
// its code page travel escaped in the text (see FallbackEscape) and are drawn
// from subsets of installed fonts, embedded as the document is saved.
#pragma once

#include "pdf/PDFVellumark.h"
#include "platform/FontFinder.h"
#include "platform/TextDecoder.h"
#include "platform/TextMetrics.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The font that stands for the face of FontType when it is embedded: for the
// Japanese faces what fontconfig matches for MS Gothic or MS Mincho (our
// derived fonts, IPA), for the others Liberation, whose widths are those of
// the standard fonts. It keeps the document's bytes (CP932 or
// Windows-1252). Throws Exception naming the face and the package that
// provides a font when there is none.
std::unique_ptr<TPDFEmbeddedFont> OpenEmbeddedFace(TPDFFontType FontType);

class TFallbackFonts : public TFallbackCheck, public TFallbackMeasure {
public:
    // For the document's font FontType; fallback fonts are registered with
    // Document's font manager as they are first needed.
    TFallbackFonts(TPDFFontType FontType, TPDFVellumark& Document);
    ~TFallbackFonts();

    bool CanDraw(char32_t C) override;
    int64_t FallbackUnits(char32_t C) const override;

    // Draws Text (the document font's bytes, with escaped characters) at
    // X, Y on the page's canvas: the runs of the code page in Main, every
    // other character in its fallback font. Text without escapes is drawn
    // exactly as TextOut draws it.
    void TextOut(TPDFPage& Page, int32_t X, double Y, std::string_view Text,
                 const TPDFFontEntry* Main);
    // The same on Canvas, a drawing the page's font resources serve (an
    // overlay of Page).
    void TextOut(TPDFPage& Page, TPDFCanvas& Canvas, int32_t X, double Y,
                 std::string_view Text, const TPDFFontEntry* Main);
    // The same for a line in several fonts of the code page and colours:
    // the escaped characters of each run are drawn in their fallback font
    // and the run's colour; on Canvas when given, else on the page's own.
    void TextOut(TPDFPage& Page, int32_t X, double Y, const std::vector<TPDFTextRun>& Runs,
                 TPDFCanvas* Canvas = nullptr);

private:
    struct TFallback {
        std::unique_ptr<TPDFEmbeddedFont> Font; // until registered
        const TPDFFontEntry* Entry = nullptr;
        TPDFEmbeddedFont* Embedded = nullptr;
    };
    // A piece of a line: a part of a run's text, or codes of a fallback
    // font in Codes_.
    struct TPiece {
        static constexpr size_t kCodes = std::string::npos;
        const TPDFFontEntry* Font;
        size_t Run;        // the run whose text holds it; kCodes: Codes_
        size_t Begin, End; // in that text
        float Scale;
        std::optional<TColor> Color;
        bool Bolder, Slanted;
    };
    // The piece [Begin, End) of Run, the R-th run.
    static TPiece PieceOf(const TPDFTextRun& Run, size_t R, size_t Begin, size_t End);
    // The fallback of C (opened on first need), or nullptr.
    TFallback* FallbackFor(char32_t C) const;
    // The horizontal scaling in percent that fits C's glyph to Cells cells.
    float ScaleOf(char32_t C, const TFallback& F, int Cells) const;
    // Whether Text in Font needs a fallback font: an escaped character, or
    // a code the embedded Font has no glyph for.
    bool NeedsFallback(std::string_view Text, const TPDFFontEntry* Font) const;
    // The offset of the first code at or after From (Text without escapes)
    // that the embedded Font has no glyph for; Text.size() when none.
    static size_t LackingCode(std::string_view Text, size_t From, const TPDFFontEntry* Font,
                              uint16_t& Code);
    // Appends C of Run, drawn from F, to Pieces_ (one piece with the one
    // before when they match) and names F on the page.
    void AddCharacter(TPDFPage& Page, const TPDFTextRun& Run, char32_t C, TFallback& F, float Scale);
    // Names F's font in the page's resources once.
    void UseOnPage(TPDFPage& Page, const TFallback& F);

    TPDFVellumark& Document_;
    const bool Monospaced_;
    const bool AmbiguousWide_;
    const int CellUnits_;
    const std::string Pattern_;                   // of the fonts to fall back on
    mutable std::unique_ptr<TFontFinder> Finder_; // made when first asked: fontconfig
                                                  // costs time a text without such
                                                  // characters never pays
    mutable std::map<std::string, TFallback> Fonts_; // by path and index
    const TPDFPage* Page_ = nullptr;                 // the page the fonts below are used on
    std::vector<const TPDFFontEntry*> PageFonts_;
    std::string Codes_;
    std::vector<TPiece> Pieces_;
    std::vector<TPDFTextRun> Runs_;
};
