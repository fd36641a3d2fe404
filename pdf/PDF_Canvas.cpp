#include "pdf/PDF_Canvas.h"

#include <charconv>
#include <utility>

namespace {

void AppendInt(std::string& out, int64_t value)
{
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    (void)ec;
    out.append(buf, end);
}

// A value with exactly two decimals and a point, whatever the locale.
void AppendFixed2(std::string& out, double value)
{
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
    (void)ec;
    out.append(buf, end);
}

} // namespace

TPDFCanvas::TPDFCanvas(int32_t Width, int32_t Height) : Width_(Width), Height_(Height) {}

std::string TPDFCanvas::HandOver(TPDFContentOwner& Owner)
{
    Restore();
    Owner_ = &Owner;
    return std::exchange(Content_, std::string());
}

template <typename CanvasType, typename AttributesType, typename Copy>
void TPDFCanvas::PairAttributes(CanvasType& C, AttributesType& A, Copy Assign)
{
    Assign(C.Pen_.Color, A.PenColor);
    Assign(C.Pen_.Size, A.PenSize);
    Assign(C.Pen_.Style, A.PenStyle);
    Assign(C.Pen_.CapStyle, A.PenCapStyle);
    Assign(C.Brush_.Color, A.BrushColor);
    Assign(C.Brush_.Transparent, A.BrushTransparent);
    Assign(C.Font_.Color, A.FontColor);
    Assign(C.Font_.Size, A.FontSize);
}

TPDFCanvasAttributes TPDFCanvas::Attributes() const
{
    TPDFCanvasAttributes a;
    PairAttributes(*this, a, [](const auto& Field, auto& Compact) { Compact = Field; });
    return a;
}

void TPDFCanvas::SetAttributes(const TPDFCanvasAttributes& Attributes)
{
    PairAttributes(*this, Attributes, [](auto& Field, const auto& Compact) { Field = Compact; });
}

void TPDFCanvas::TakeBack() const
{
    TPDFContentOwner* owner = std::exchange(Owner_, nullptr);
    try {
        owner->TakeBackContent(Content_);
    } catch (...) {
        Owner_ = owner;
        throw;
    }
}

void TPDFCanvas::TextOut(int32_t X, int32_t Y, std::string_view Text, const TPDFFontEntry* Font)
{
    Restore();
    // The baseline lies 0.87 of the font size below the given top of the line.
    int32_t size = Font_.Size;
    float y = static_cast<float>(static_cast<double>(Height_) - Y - size * 0.87);
    Content_ += "BT\n/";
    Content_ += Font ? Font->Name : std::string();
    Content_ += ' ';
    AppendInt(Content_, size);
    Content_ += " Tf\n";
    Content_ += TextColorText();
    Content_ += ' ';
    AppendInt(Content_, X);
    Content_ += ' ';
    AppendFixed2(Content_, y);
    Content_ += " Td ";
    WriteText(Text);
    Content_ += " Tj\nET\n";
}

const std::string& TPDFCanvas::TextColorText()
{
    if (TextColorText_.empty() || TextColor_ != Font_.Color) {
        TextColor_ = Font_.Color;
        TextColorText_ = FormatPDFColor(Font_.Color, "rg");
    }
    return TextColorText_;
}

void TPDFCanvas::WriteText(std::string_view Text)
{
    if (IsSingleByteText(Text)) {
        Content_ += '(';
        AppendEscapedPDFString(Content_, Text);
        Content_ += ')';
    } else {
        WriteHex(Text);
    }
}

void TPDFCanvas::WriteHex(std::string_view Text)
{
    Content_ += '<';
    AppendHexBytes(Content_, Text);
    Content_ += '>';
}

std::string TPDFCanvas::GetCapText() const
{
    return Pen_.CapStyle == pcRound ? "1 J " : "";
}

std::string TPDFCanvas::GetDashText() const
{
    switch (Pen_.Style) {
    case pdfDot: return "[3] 0 d";
    case pdfDash: return "[8 4] 0 d";
    case pdfDashDot: return "[8 7 2 7 ] 0 d";
    case pdfDashDotDot: return "[8 4 2 4 2 4 ] 0 d";
    default: return "[] 0 d";
    }
}

TPDFRect TPDFCanvas::FlipRect(const TPDFRect& Rect) const
{
    TPDFRect r = Rect;
    r.Y = Height_ - Rect.Y;
    r.Height = -Rect.Height;
    return r;
}

void TPDFCanvas::DrawLine(int32_t X, int32_t Y, int32_t Length, bool Horizontal)
{
    int32_t y0 = Height_ - Y;
    int32_t x1 = Horizontal ? X + Length : X;
    int32_t y1 = Horizontal ? y0 : y0 - Length;
    Restore();
    Content_ += "q ";
    Content_ += GetDashText();
    Content_ += ' ';
    Content_ += FormatPDFColor(Pen_.Color, "RG");
    Content_ += ' ';
    Content_ += GetCapText();
    AppendInt(Content_, Pen_.Size);
    Content_ += " w ";
    AppendInt(Content_, X);
    Content_ += ' ';
    AppendInt(Content_, y0);
    Content_ += " m ";
    AppendInt(Content_, x1);
    Content_ += ' ';
    AppendInt(Content_, y1);
    Content_ += " l S Q\n";
}

void TPDFCanvas::DrawRect(const TPDFRect& Rect)
{
    TPDFRect r = FlipRect(Rect);
    Restore();
    Content_ += "q ";
    Content_ += GetDashText();
    Content_ += ' ';
    Content_ += FormatPDFColor(Pen_.Color, "RG");
    Content_ += ' ';
    if (!Brush_.Transparent) {
        Content_ += FormatPDFColor(Brush_.Color, "rg");
        Content_ += ' ';
    }
    AppendInt(Content_, Pen_.Size);
    Content_ += " w ";
    for (int32_t v : {r.X, r.Y, r.Width, r.Height}) {
        AppendInt(Content_, v);
        Content_ += ' ';
    }
    Content_ += Brush_.Transparent ? "re S Q\n" : "re b S Q\n";
}

void TPDFCanvas::SaveToStream(TStream& Stream) const
{
    Restore();
    Stream.Write(Content_.data(), Content_.size());
}
