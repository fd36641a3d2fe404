// The drawing surface of one page: turns text, line and rectangle calls into
// content-stream operators. Callers use top-left coordinates in points.
#pragma once

#include "pdf/PDF_Font.h"
#include "pdf/PDF_Types.h"

#include <compare>
#include <optional>
#include <vector>

struct TPDFRect {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;
};

// Takes over a canvas's finished content and gives it back when the canvas
// is drawn on or read again.
class TPDFContentOwner {
public:
    virtual void TakeBackContent(std::string& Content) = 0;

protected:
    ~TPDFContentOwner() = default;
};

// The pen, brush and font attributes of a canvas, in little room.
struct TPDFCanvasAttributes {
    TColor PenColor = 0;
    int32_t PenSize = 0;
    TColor BrushColor = 0;
    TColor FontColor = 0;
    double FontSize = 12;
    TPDFPenStyle PenStyle = pdfSolid;
    TPDFPenCapStyle PenCapStyle = pcDefault;
    bool BrushTransparent = true;
    auto operator<=>(const TPDFCanvasAttributes&) const = default;
};

// A piece of one line of text in one font; Scale is the horizontal scaling
// of its glyphs and advances in percent; Color its fill colour (none: the
// canvas's font colour). Bolder and Slanted draw a style the font's glyphs
// lack (as an embedded font with a synthetic style has it drawn too).
struct TPDFTextRun {
    const TPDFFontEntry* Font = nullptr;
    std::string_view Text;
    float Scale = 100;
    std::optional<TColor> Color = std::nullopt;
    bool Bolder = false;
    bool Slanted = false;
    // Placing shaped glyphs: a move back (leftwards) before the text, and
    // the baseline raised, both in 1/1000 of the font size (scaled by
    // Scale as the text is).
    float Shift = 0;
    float Rise = 0;
    // Marked content: Begin (operators up to BDC) is written before the run,
    // EMC after it when End.
    std::string_view Begin = {};
    bool End = false;
};

class TPDFCanvas : public TPersistent {
public:
    TPDFCanvas(int32_t Width, int32_t Height);

    // Y may fall between whole points (the lines of a size such as 10.5).
    void TextOut(int32_t X, double Y, std::string_view Text, const TPDFFontEntry* Font);
    // Writes the runs one after the other from X, Y in one text object, each
    // in its font at the canvas's size; the first run's font starts it.
    void TextOut(int32_t X, double Y, const std::vector<TPDFTextRun>& Runs);
    // A line under text placed at Y (the top of its line, as TextOut places
    // it), from X over Length points, in Color, a twentieth of the font
    // size thick.
    void DrawUnderline(float X, double Y, float Length, TColor Color);
    // A rectangle filled with Color behind text placed at Y (the top of its
    // line), from X over Length points, one font size high.
    void FillBehindText(float X, double Y, float Length, TColor Color);
    void DrawLine(int32_t X, int32_t Y, int32_t Length, bool Horizontal);
    void DrawRect(const TPDFRect& Rect);
    // Appends the whole content to Stream; the content itself stays.
    void SaveToStream(TStream& Stream) const;

    int32_t Width() const { return Width_; }
    int32_t Height() const { return Height_; }
    TPDFPen& Pen() { return Pen_; }
    TPDFBrush& Brush() { return Brush_; }
    TPDFFont& Font() { return Font_; }
    const std::string& Content() const
    {
        Restore();
        return Content_;
    }
    // Moves the content out to Owner; the next drawing or reading of the
    // canvas takes it back first, so the canvas behaves as if it kept it.
    std::string HandOver(TPDFContentOwner& Owner);
    // Appends operators as they are: another canvas's drawing wrapped in a
    // transformation ("q ... cm ... Q"), which leaves the state as it was.
    void AppendOperators(std::string_view Operators)
    {
        Restore();
        Content_ += Operators;
    }
    // Room for a content of Bytes, so that it does not grow step by step.
    void Reserve(size_t Bytes) { Content_.reserve(Bytes); }
    TPDFCanvasAttributes Attributes() const;
    void SetAttributes(const TPDFCanvasAttributes& Attributes);
    // Puts a new canvas in the state HandOver leaves: its content is with
    // Owner and comes back on the next drawing or reading.
    void LeaveContentWith(TPDFContentOwner& Owner) { Owner_ = &Owner; }

private:
    // Calls Assign(canvas field, compact field) for every attribute.
    template <typename CanvasType, typename AttributesType, typename Copy>
    static void PairAttributes(CanvasType& C, AttributesType& A, Copy Assign);
    void Restore() const
    {
        if (Owner_)
            TakeBack();
    }
    void TakeBack() const;
    // "BT", the font, its size and its "r g b rg" colour that start every
    // text, made anew only when one of them changes.
    const std::string& TextHead(const TPDFFontEntry* Font);
    void WriteText(std::string_view Text, const TPDFFontEntry* Font);
    // The run's text shown (Tj, or TJ with its shift), its rise and marked
    // content written first; Rise is the text rise in force.
    void WriteShown(const TPDFTextRun& Run, float& Rise);
    // "X Y Td " of a text whose line top is at Y.
    void WritePosition(int32_t X, double Y);
    // "/Fn size Tf " and "scale Tz " where Run changes them from Current and
    // Scale, which then take Run's.
    void WriteFontAndScale(const TPDFTextRun& Run, const TPDFFontEntry*& Current, float& Scale);
    // The same as a text matrix, slanted or upright, at X + Advance.
    void WriteMatrix(int32_t X, float Advance, double Y, bool Slanted);
    // Runs with a style drawn by the canvas: text rendering mode 2 (fill
    // and stroke) for bold, a slanted text matrix for italic.
    void WriteStyledRuns(int32_t X, double Y, const std::vector<TPDFTextRun>& Runs);
    void WriteHex(std::string_view Text);
    std::string GetCapText() const;
    std::string GetDashText() const;
    TPDFRect FlipRect(const TPDFRect& Rect) const;

    mutable std::string Content_;
    mutable TPDFContentOwner* Owner_ = nullptr; // set while the content is handed over
    int32_t Width_;
    int32_t Height_;
    TPDFPen Pen_;
    TPDFBrush Brush_;
    TPDFFont Font_;
    TColor TextColor_ = 0;   // of TextHead_
    double HeadSize_ = 0;    // of TextHead_
    std::string HeadFontName_; // of TextHead_
    std::string TextHead_;   // empty until first made
};
