// The drawing surface of one page: turns text, line and rectangle calls into
// content-stream operators. Callers use top-left coordinates in points.
#pragma once

#include "pdf/PDF_Font.h"
#include "pdf/PDF_Types.h"

struct TPDFRect {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;
};

class TPDFCanvas : public TPersistent {
public:
    TPDFCanvas(int32_t Width, int32_t Height);

    void TextOut(int32_t X, int32_t Y, std::string_view Text, const TPDFFontEntry* Font);
    void DrawLine(int32_t X, int32_t Y, int32_t Length, bool Horizontal);
    void DrawRect(const TPDFRect& Rect);
    // Appends the whole content to Stream; the content itself stays.
    void SaveToStream(TStream& Stream) const;

    int32_t Width() const { return Width_; }
    int32_t Height() const { return Height_; }
    TPDFPen& Pen() { return Pen_; }
    TPDFBrush& Brush() { return Brush_; }
    TPDFFont& Font() { return Font_; }
    const std::string& Content() const { return Content_; }

private:
    void WriteText(std::string_view Text);
    void WriteHex(std::string_view Text);
    std::string GetCapText() const;
    std::string GetDashText() const;
    TPDFRect FlipRect(const TPDFRect& Rect) const;

    std::string Content_;
    int32_t Width_;
    int32_t Height_;
    TPDFPen Pen_;
    TPDFBrush Brush_;
    TPDFFont Font_;
};

// The two upper-case hexadecimal digits of a byte.
std::string ByteToHex(uint8_t Value);
