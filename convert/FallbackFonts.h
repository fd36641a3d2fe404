// The fonts that draw what the document's font cannot: characters outside
// its code page travel escaped in the text (see FallbackEscape) and are drawn
// from subsets of installed fonts, embedded as the document is saved.
#pragma once

#include "pdf/PDFVellumark.h"
#include "platform/FontFinder.h"
#include "platform/TextDecoder.h"
#include "platform/TextMetrics.h"

#include <functional>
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
    // Runs with characters that ask for shaping (joining and right-to-left
    // scripts, Indic and Thai, combining marks) are shaped by their font:
    // a cluster takes the cells its advance asks for (at least one), marks
    // that follow the character before the run none. Other characters are
    // clusters of their own, as FallbackUnits has them.
    void ClusterUnits(std::string_view Run,
                      const std::function<void(size_t End, int64_t Units)>& Visit) const override;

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

    // Where the runs of a line with right-to-left text are drawn once it is
    // put in visual order: the pieces of each run, from the left, in 1/1000
    // of the font size. False (and Spans empty) when the line keeps its
    // order, each run then where its text starts.
    struct TRunSpan {
        size_t Run;
        int64_t Left, Units;
    };
    bool VisualSpans(TPDFPage& Page, const std::vector<TPDFTextRun>& Runs,
                     std::vector<TRunSpan>& Spans);

private:
    // Lays out the runs of a line in Runs_ (the pieces to draw).
    void Layout(TPDFPage& Page, const std::vector<TPDFTextRun>& Runs);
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
        float Shift = 0, Rise = 0;
        uint32_t Block = 0; // pieces of one block keep their order in a line
                            // put in visual order
        int Mark = -1;        // opens the marked content Marks_[Mark]
        bool EndMark = false; // closes it
    };
    // A cluster of a run of escaped characters.
    struct TCluster {
        size_t Begin, End; // in the run's bytes
        int64_t Units;     // the width it takes
        TFallback* Font;   // nullptr: no font has it
        char32_t C;        // its first character
        bool Shaped = false;
        bool Attached = false; // marks over the character before the run
        bool RightToLeft = false;
        uint32_t SubRun = 0; // clusters shaped together
        double Advance = 0;  // of the shaped glyphs
        std::vector<TPDFEmbeddedFont::TShapedGlyph> Glyphs;
        std::u32string Text;
    };
    // The clusters of Run (escaped characters only) in logical order.
    void Clusters(std::string_view Run, std::vector<TCluster>& Out) const;
    // Appends the pieces of the shaped cluster K to Pieces_; Before is the
    // width of the character the marks of an attached cluster go over.
    void AddCluster(TPDFPage& Page, const TPDFTextRun& Run, const TCluster& K, double Before);
    // Puts the pieces of a line with right-to-left text in visual order and
    // gives the right-to-left parts their text in logical order.
    void ReorderPieces(const TPDFTextRun* Runs);
    // The width in units of the document font's Code in a run of Scale.
    int64_t CodeUnits(uint16_t Code, float Scale) const;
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
    // For a line with right-to-left text: its characters in logical order,
    // and per block its range there.
    bool Bidi_ = false;
    std::u16string Logical_;
    struct TBlock {
        size_t LogicalBegin, LogicalEnd, PieceBegin, PieceEnd;
        uint8_t Level = 0;
        size_t Run = 0;     // the run it is part of
        int64_t Units = 0;  // its width
    };
    std::vector<size_t> Order_; // the blocks in visual order
    std::vector<TBlock> Blocks_;
    uint32_t Block_ = 0; // the block pieces are added to
    std::vector<std::string> Marks_; // the operators that open marked content
    std::vector<TCluster> Clusters_;
    TMeasureFont UnitFont_; // the document font at height 1000
};
