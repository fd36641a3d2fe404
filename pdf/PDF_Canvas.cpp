/*
 * Builds the text of a PDF page's content stream in Content_, turning the canvas's top-down
 * coordinates into PDF's bottom-up ones with Height_. Text goes through TextOut: plain runs share
 * one text object and emit font, scale, colour and rise only when they change, while runs drawn
 * bolder or slanted go through WriteStyledRuns, which adds rendering modes and text matrices.
 * Lines, rectangles, underlines and fills each wrap their state in q and Q. HandOver gives the
 * content to an owner and empties the canvas; TakeBack asks that owner to return it.
 */
#include "pdf/PDF_Canvas.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <utility>

namespace {

void AppendInt(std::string& out, int64_t value)
{
    // 24 bytes hold any int64_t (at most 20 characters), so the conversion cannot run out of room
    // and its error is ignored.
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    (void)ec;
    out.append(buf, end);
}

// Writes a value with exactly two decimals and a point, whatever the locale,
// at Out (room for 64 characters); returns the end. The lines of a page
// stand at the same few heights page after page, so the texts of recent
// values are kept: formatting one exactly costs far more than a look-up.
char* WriteFixed2(char* Out, float Value)
{
    struct TEntry {
        uint32_t Bits = 0;
        uint8_t Length = 0; // 0: empty
        char Text[23];
    };
    thread_local TEntry Cache[128];
    uint32_t bits;
    std::memcpy(&bits, &Value, sizeof bits);
    // The float's bits are multiplied and the top 7 bits of the 32-bit product pick one of 128
    // slots; a slot keeps only the last value that landed in it.
    TEntry& entry = Cache[(bits * 2654435761u) >> 25];
    // Comparing bits rather than values keeps 0.0 and -0.0 apart.
    if (entry.Length == 0 || entry.Bits != bits) {
        char buf[64];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<double>(Value),
                                       std::chars_format::fixed, 2);
        (void)ec;
        const size_t length = static_cast<size_t>(end - buf);
        // A text longer than 23 characters is written without being cached.
        if (length > sizeof entry.Text) {
            std::memcpy(Out, buf, length);
            return Out + length;
        }
        entry.Bits = bits;
        entry.Length = static_cast<uint8_t>(length);
        std::memcpy(entry.Text, buf, length);
    }
    std::memcpy(Out, entry.Text, entry.Length);
    return Out + entry.Length;
}

// Appends a font size: a whole number as such, a half point as "10.5".
void AppendFontSize(std::string& Out, double Size)
{
    // 10.0 gives "10" and 10.5 gives "10.5"; other fractions are rounded to one decimal.
    const auto Whole = static_cast<int64_t>(Size);
    if (static_cast<double>(Whole) == Size) {
        AppendInt(Out, Whole);
        return;
    }
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, Size, std::chars_format::fixed, 1);
    (void)ec;
    Out.append(buf, end);
}

// Appends Value with two decimals and a space.
void AppendFixed2(std::string& Out, float Value)
{
    char buf[64];
    char* end = WriteFixed2(buf, Value);
    *end++ = ' ';
    Out.append(buf, static_cast<size_t>(end - buf));
}

} // namespace

TPDFCanvas::TPDFCanvas(int32_t Width, int32_t Height) : Width_(Width), Height_(Height) {}

std::string TPDFCanvas::HandOver(TPDFContentOwner& Owner)
{
    Restore();
    Owner_ = &Owner;
    // The canvas is left with empty content.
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
    // The same field pairing serves both directions; only the copy lambda differs.
    PairAttributes(*this, a, [](const auto& Field, auto& Compact) { Compact = Field; });
    return a;
}

void TPDFCanvas::SetAttributes(const TPDFCanvasAttributes& Attributes)
{
    PairAttributes(*this, Attributes, [](auto& Field, const auto& Compact) { Field = Compact; });
}

void TPDFCanvas::TakeBack() const
{
    // Owner_ must have been set by an earlier HandOver; it is dereferenced without a check.
    TPDFContentOwner* owner = std::exchange(Owner_, nullptr);
    try {
        owner->TakeBackContent(Content_);
    } catch (...) {
        // On failure the owner is put back, so TakeBack can be called again.
        Owner_ = owner;
        throw;
    }
}

namespace {

// Whether a run is drawn bolder or slanted than its font's glyphs are.
bool DrawnBolder(const TPDFTextRun& Run)
{
    const TPDFEmbeddedFont* E = Run.Font ? Run.Font->Embedded : nullptr;
    // An embedded font with a synthetic style that stands for bold makes the run drawn bolder even
    // without its own flag.
    return Run.Bolder || (E && E->SyntheticStyle() && E->StandsForBold());
}

bool DrawnSlanted(const TPDFTextRun& Run)
{
    const TPDFEmbeddedFont* E = Run.Font ? Run.Font->Embedded : nullptr;
    return Run.Slanted || (E && E->SyntheticStyle() && E->StandsForItalic());
}

// The slant of italic drawn from upright glyphs, as readers draw it.
constexpr float kSlant = 0.2f;

} // namespace

void TPDFCanvas::TextOut(int32_t X, double Y, std::string_view Text, const TPDFFontEntry* Font)
{
    // A synthetic bold or italic is drawn only by the run path, so the text is wrapped as one run.
    if (Font && Font->Embedded && Font->Embedded->SyntheticStyle()) {
        TextOut(X, Y, std::vector<TPDFTextRun>{{Font, Text}});
        return;
    }
    Restore();
    Content_ += TextHead(Font);
    WritePosition(X, Y);
    WriteText(Text, Font);
    Content_.append(" Tj\nET\n");
}

void TPDFCanvas::TextOut(int32_t X, double Y, const std::vector<TPDFTextRun>& Runs)
{
    if (Runs.empty())
        return;
    Restore();
    // A single bolder or slanted run sends the whole line through WriteStyledRuns.
    if (std::any_of(Runs.begin(), Runs.end(),
                    [](const TPDFTextRun& R) { return DrawnBolder(R) || DrawnSlanted(R); })) {
        WriteStyledRuns(X, Y, Runs);
        return;
    }
    Content_ += TextHead(Runs.front().Font);
    WritePosition(X, Y);
    const TPDFFontEntry* Current = Runs.front().Font;
    float Scale = 100;
    float Rise = 0;
    TColor Color = Font_.Color;
    for (const TPDFTextRun& Run : Runs) {
        // A run without its own colour keeps the one in force.
        if (Run.Color && *Run.Color != Color) {
            Color = *Run.Color;
            Content_ += FormatPDFColor(Color, "rg");
            Content_ += ' ';
        }
        WriteFontAndScale(Run, Current, Scale);
        WriteShown(Run, Rise);
    }
    // The scaling and the rise outlive the text object; the next text
    // expects neither.
    if (Rise != 0)
        Content_ += "0 Ts ";
    if (Scale != 100)
        Content_ += "100 Tz ";
    // Every operator ends in a space; the last one becomes the newline before ET.
    Content_.back() = '\n';
    Content_ += "ET\n";
}

void TPDFCanvas::WriteStyledRuns(int32_t X, double Y, const std::vector<TPDFTextRun>& Runs)
{
    Content_ += TextHead(Runs.front().Font);
    const TPDFFontEntry* Current = Runs.front().Font;
    float Scale = 100;
    TColor Color = Font_.Color;
    bool Bolder = false;
    // Empty until the first run, so the first comparison always differs and starts a position or
    // matrix.
    std::optional<bool> Slanted;
    float Rise = 0;
    float Advance = 0; // of the runs written, in points
    for (const TPDFTextRun& Run : Runs) {
        if (DrawnSlanted(Run) != Slanted) {
            // A new text matrix; it starts where the runs so far end.
            const bool First = !Slanted;
            Slanted = DrawnSlanted(Run);
            // An upright first run needs only Td; otherwise a matrix places the text at X plus the
            // advance of the runs so far, since Tm replaces the position.
            if (First && !*Slanted)
                WritePosition(X, Y);
            else
                WriteMatrix(X, Advance, Y, *Slanted);
        }
        const bool ColorChanged = Run.Color && *Run.Color != Color;
        if (ColorChanged) {
            Color = *Run.Color;
            Content_ += FormatPDFColor(Color, "rg");
            Content_ += ' ';
        }
        const bool TurnedBolder = DrawnBolder(Run) && !Bolder;
        if (DrawnBolder(Run) != Bolder) {
            Bolder = !Bolder;
            if (Bolder) {
                // Mode 2 fills and strokes the glyphs; the stroke is a thirtieth of the font size
                // wide, 0.40 for size 12.
                Content_ += "2 Tr ";
                AppendFixed2(Content_, static_cast<float>(Font_.Size / 30.0));
                Content_ += "w ";
            } else {
                Content_ += "0 Tr ";
            }
        }
        // The stroke colour follows the fill when a run turns bolder or changes colour while bold.
        if (Bolder && (ColorChanged || TurnedBolder)) {
            Content_ += FormatPDFColor(Color, "RG"); // the outlines in the text's colour
            Content_ += ' ';
        }
        WriteFontAndScale(Run, Current, Scale);
        WriteShown(Run, Rise);
        // Only embedded fonts are measured, so only they move where a later matrix starts: 500
        // units at size 10 and scale 100 add 5 points; Shift is subtracted because TJ moves the
        // text left by it.
        if (Run.Font && Run.Font->Embedded)
            Advance += (static_cast<float>(Run.Font->Embedded->TextUnits(Run.Text)) - Run.Shift)
                       * Scale / 100.0f * static_cast<float>(Font_.Size) / 1000.0f;
    }
    // The rendering mode, the rise and the scaling outlive the text object.
    if (Bolder)
        Content_ += "0 Tr ";
    if (Rise != 0)
        Content_ += "0 Ts ";
    if (Scale != 100)
        Content_ += "100 Tz ";
    Content_.back() = '\n';
    Content_ += "ET\n";
}

void TPDFCanvas::WriteShown(const TPDFTextRun& Run, float& Rise)
{
    Content_ += Run.Begin;
    if (Run.Rise != Rise) {
        Rise = Run.Rise;
        // Rise is in thousandths of the font size: 333 at size 10 gives 3.33.
        AppendFixed2(Content_, Rise * static_cast<float>(Font_.Size) / 1000.0f);
        Content_ += "Ts ";
    }
    if (Run.Shift == 0) {
        WriteText(Run.Text, Run.Font);
        Content_ += " Tj ";
    } else {
        // A shift goes into a TJ array ahead of the text; an empty text still applies it.
        Content_ += '[';
        AppendFixed2(Content_, Run.Shift);
        if (!Run.Text.empty())
            WriteText(Run.Text, Run.Font);
        Content_ += "] TJ ";
    }
    // A run that ends marked content closes it with EMC.
    if (Run.End)
        Content_ += "EMC ";
}

void TPDFCanvas::WriteFontAndScale(const TPDFTextRun& Run, const TPDFFontEntry*& Current,
                                   float& Scale)
{
    // Tf is written only on a font change, always at the canvas's font size; a null font gives an
    // empty name.
    if (Run.Font != Current) {
        Current = Run.Font;
        Content_ += '/';
        Content_ += Current ? std::string_view(Current->Name) : std::string_view();
        Content_ += ' ';
        AppendFontSize(Content_, Font_.Size);
        Content_ += " Tf ";
    }
    if (Run.Scale != Scale) {
        Scale = Run.Scale;
        AppendFixed2(Content_, Scale);
        Content_ += "Tz ";
    }
}

void TPDFCanvas::WriteMatrix(int32_t X, float Advance, double Y, bool Slanted)
{
    // The same baseline as WritePosition.
    const float y = static_cast<float>(static_cast<double>(Height_) - Y - Font_.Size * 0.87);
    if (Slanted) {
        // The matrix 1 0 0.20 1 shears x by 0.2 of y, which slants the glyphs.
        Content_ += "1 0 ";
        AppendFixed2(Content_, kSlant);
        Content_ += "1 ";
    } else {
        Content_ += "1 0 0 1 ";
    }
    AppendFixed2(Content_, static_cast<float>(X) + Advance);
    AppendFixed2(Content_, y);
    Content_ += "Tm ";
}

void TPDFCanvas::WritePosition(int32_t X, double Y)
{
    // The baseline lies 0.87 of the font size below the given top of the line.
    const double size = Font_.Size;
    // With Height_ 842, Y 100 and size 10 the baseline lies at 733.30.
    float y = static_cast<float>(static_cast<double>(Height_) - Y - size * 0.87);
    char buf[128];
    // X takes at most the first 24 bytes and WriteFixed2 at most 64, which leaves room for " Td "
    // in 128.
    char* p = std::to_chars(buf, buf + 24, X).ptr;
    *p++ = ' ';
    p = WriteFixed2(p, y);
    std::memcpy(p, " Td ", 4);
    Content_.append(buf, static_cast<size_t>(p + 4 - buf));
}

const std::string& TPDFCanvas::TextHead(const TPDFFontEntry* Font)
{
    const std::string_view name = Font ? std::string_view(Font->Name) : std::string_view();
    // The cached head is rebuilt only when colour, size or font name changed since it was last
    // built.
    if (TextHead_.empty() || TextColor_ != Font_.Color || HeadSize_ != Font_.Size
        || HeadFontName_ != name) {
        TextColor_ = Font_.Color;
        HeadSize_ = Font_.Size;
        HeadFontName_ = name;
        TextHead_ = "BT\n/";
        TextHead_ += name;
        TextHead_ += ' ';
        AppendFontSize(TextHead_, HeadSize_);
        TextHead_ += " Tf\n";
        TextHead_ += FormatPDFColor(Font_.Color, "rg");
        TextHead_ += ' ';
    }
    return TextHead_;
}

void TPDFCanvas::WriteText(std::string_view Text, const TPDFFontEntry* Font)
{
    if (Font && Font->Embedded) {
        // A font without a byte encoding takes two-byte glyph numbers, always in hex.
        if (!Font->Embedded->HasByteEncoding()) {
            WriteHex(Text); // two-byte glyph numbers
            return;
        }
        Font->Embedded->UseCodes(Text);
    }
    // Text that IsSingleByteText accepts goes into an escaped literal string, any other text into
    // hex.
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
    // Round caps are 1 J; other styles keep the default cap.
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
    // With Height_ 842, Y 100 and height 50 give Y 742 and height -50: the same box, measured down
    // from the flipped top.
    r.Y = Height_ - Rect.Y;
    r.Height = -Rect.Height;
    return r;
}

void TPDFCanvas::DrawUnderline(float X, double Y, float Length, TColor Color)
{
    Restore();
    // Below the baseline, which lies 0.87 of the size under the line's top.
    const double size = Font_.Size;
    const float y = static_cast<float>(static_cast<double>(Height_) - Y - size * 0.99);
    Content_ += "q ";
    Content_ += FormatPDFColor(Color, "RG");
    Content_ += ' ';
    AppendFixed2(Content_, static_cast<float>(size / 20.0));
    Content_ += "w ";
    AppendFixed2(Content_, X);
    AppendFixed2(Content_, y);
    Content_ += "m ";
    AppendFixed2(Content_, X + Length);
    AppendFixed2(Content_, y);
    Content_ += "l S Q\n";
}

void TPDFCanvas::FillBehindText(float X, double Y, float Length, TColor Color)
{
    Restore();
    const double size = Font_.Size;
    Content_ += "q ";
    Content_ += FormatPDFColor(Color, "rg");
    Content_ += ' ';
    AppendFixed2(Content_, X);
    // The box spans the whole line, from Y down by the font size, given by its bottom-left corner.
    AppendFixed2(Content_, static_cast<float>(Height_ - Y - size));
    AppendFixed2(Content_, Length);
    AppendFixed2(Content_, static_cast<float>(size));
    Content_ += "re f Q\n";
}

void TPDFCanvas::DrawLine(int32_t X, int32_t Y, int32_t Length, bool Horizontal)
{
    int32_t y0 = Height_ - Y;
    int32_t x1 = Horizontal ? X + Length : X;
    // A vertical line runs down the page from the flipped Y.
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
    // A transparent brush only strokes; otherwise the fill colour is set and the box is filled as
    // well.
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
