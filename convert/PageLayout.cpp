// The page layout: paper, margins, the text area and its columns, set up
// from the settings when the document's first page is added.
#include "convert/PageLayout.h"

#include "convert/ConversionState.h"
#include "convert/DecoratePage.h"
#include "convert/FamilyFont.h"
#include "convert/PageSetup.h"
#include "convert/ReadText.h"
#include "platform/Messages.h"

#include <algorithm>
#include <cmath>

namespace {

// A length of the page setup in whole points; an absent one is 18.
int MarginPoints(double Value, std::string_view Key)
{
    constexpr int kDefaultMargin = 18;
    if (Value == kLengthUnset)
        return kDefaultMargin;
    if (std::isnan(Value) || Value < 0)
        throw EInvalidOperation(Tr("%1: not a length: a number, in millimetres or followed by "
                                   "mm, cm, in or pt (15, 0.5in).",
                                   PageSetupValueName(Key)));
    if (Value > kMaxPageSide)
        throw EInvalidOperation(
            Tr("%1: a length of at most 14400 points (200 inches).", PageSetupValueName(Key)));
    return static_cast<int>(std::lround(Value));
}

// Splits the frame's width into the columns, each with its own frame and
// rule; FrameRect becomes the first column's.
void SetUpColumns(TConversionState& State, int Pad)
{
    const TConvertSettings& S = State.Settings;
    constexpr int kMaxColumns = 4;
    if (S.Columns < 1 || S.Columns > kMaxColumns)
        throw EInvalidOperation(Tr("%1: 1 to 4 columns.", PageSetupValueName("Columns")));
    const int Gap = S.Columns > 1 ? MarginPoints(S.ColumnGap, "ColumnGap") : 0;
    State.Columns = S.Columns;
    const int Width = (State.FrameRect.Width - (S.Columns - 1) * Gap) / S.Columns;
    State.FrameRect.Width = Width;
    State.ColumnStep = Width + Gap;
    State.TextAreaWidth = Width - 2 * Pad;
}

// The wrapping mode, and the mark that ends a segment the line goes on
// after (or a line cut off): an arrow in the font's bytes.
void SetUpWrapping(TConversionState& State)
{
    const TConvertSettings& S = State.Settings;
    if (S.Wrap < wmCharacter || S.Wrap > wmCut)
        throw EInvalidOperation(Tr("%1: 0 (at the character), 1 (at a word) or 2 (cut off).",
                                   PageSetupValueName("Wrap")));
    if (S.WrapMark || S.Wrap == wmCut) {
        State.WrapMark = FontCharset(S.FontType) == fcCp932 ? "\x81\xA8" /* → */ : "\xBB" /* » */;
        State.WrapMarkWidth = TextWidth(State.MeasureFont, State.WrapMark);
    }
}

// The largest size of the grid of half points from 3 to 144 for which Fits
// holds, or 0 when none.
template <typename TFits>
double LargestSize(TFits Fits)
{
    for (double Size = kMaxFontSize; Size >= kMinFontSize; Size -= 0.5)
        if (Fits(Size))
            return Size;
    return 0;
}

// With a number of characters per line or lines per page, the font size
// that fits them (the smaller one for both); the text area is then narrowed
// (shortened) to them, so that the next character wraps (the next line
// goes to the next column or page). Characters are as wide as "0" (a
// cell of the monospaced faces); line numbers take seven of them (five
// digits and ": ").
void FitFontSize(TConversionState& State)
{
    TConvertSettings& S = State.Settings;
    if (S.CharsPerLine <= 0 && S.LinesPerPage <= 0)
        return;
    TMeasureFont Unit = State.MeasureFont;
    Unit.Height = -1000;
    const int64_t Cells = S.CharsPerLine + (S.PrintLineNumbers ? 7 : 0);
    const int64_t LineUnits = Cells * TextWidth(Unit, "0");
    const auto LineWidth = [&](double Size) {
        Unit.Height = -Size;
        return WidthOfUnits(Unit, LineUnits);
    };
    double Size = kMaxFontSize;
    if (S.CharsPerLine > 0) {
        const double Wide = LargestSize([&](double Try) { return LineWidth(Try) <= State.TextAreaWidth; });
        if (Wide == 0)
            throw EInvalidOperation(Tr("%1 characters do not fit on a line even at 3 points.",
                                       S.CharsPerLine));
        Size = Wide;
    }
    if (S.LinesPerPage > 0) {
        // A column takes a line while the next one's foot is above its end.
        const double High =
            LargestSize([&](double Try) { return Try * S.LinesPerPage < State.TextAreaHeight; });
        if (High == 0)
            throw EInvalidOperation(Tr("%1 lines do not fit in a column even at 3 points.",
                                       S.LinesPerPage));
        Size = std::min(Size, High);
    }
    S.FontSize = Size;
    if (S.CharsPerLine > 0)
        State.TextAreaWidth = std::min(State.TextAreaWidth, LineWidth(Size));
    if (S.LinesPerPage > 0)
        State.TextAreaHeight = std::min(
            State.TextAreaHeight, static_cast<int>(std::floor(Size * (S.LinesPerPage + 1))));
}

// Sets up measuring and the text area from the first page of the document.
// The margins reach to the frame; the text keeps 5 points from it when a
// frame or rule is drawn. The inside margin is on the binding's side.
void SetUpTextArea(TConversionState& State, const TPDFPage& Page)
{
    const TConvertSettings& S = State.Settings;
    if (!(S.FontSize >= kMinFontSize && S.FontSize <= kMaxFontSize))
        throw EInvalidOperation(
            Tr("%1: a font size from 3 to 144 points in steps of 0.5 (10, 10.5).", "FontSizePoints"));
    AssignMeasureFont(S.FontType, State.MeasureFont);
    if (!S.FontFamily.empty()) {
        // Measured as drawn: by the advances of the family's glyphs.
        State.FontWidths = CodeWidths(*State.FontEntry->Embedded);
        State.MeasureFont.Widths = State.FontWidths.data();
    }

    const int Top = MarginPoints(S.MarginTop, "MarginTop");
    const int Bottom = MarginPoints(S.MarginBottom, "MarginBottom");
    const int Inside = MarginPoints(S.MarginInside, "MarginInside");
    const int Outside = MarginPoints(S.MarginOutside, "MarginOutside");
    const int Left = S.BindingRight ? Outside : Inside;
    const int Right = S.BindingRight ? Inside : Outside;
    const int Pad = S.DrawFrame || S.DrawRule ? 5 : 0;
    State.FrameRect =
        TPDFRect{Left, Top, Page.Width() - Left - Right, Page.Height() - Top - Bottom};
    State.LeftMargin = Left + Pad;
    State.TopMargin = Top + Pad;
    State.RightMargin = Right + Pad;
    State.BottomMargin = Bottom + Pad;
    SetUpColumns(State, Pad);
    State.TextAreaHeight = State.FrameRect.Height - 2 * Pad;
    FitFontSize(State);
    State.MeasureFont.Height = -S.FontSize;
    SetUpWrapping(State);
    // At least one line of two wide characters must fit.
    if (State.TextAreaWidth < 2 * S.FontSize || State.TextAreaHeight < S.FontSize)
        throw EInvalidOperation(Tr("%1: the margins leave no room for a line of text on the page.",
                                   PageSetupValueName("Margins")));
}

} // namespace

TPDFPage* AddFreshPage(TConversionState& State)
{
    const TConvertSettings& S = State.Settings;
    TPDFVellumark& Document = *State.Document;
    TPDFPage* Page = State.Paper.Width > 0
                         ? Document.Page().AddPageSize(State.Paper.Width, State.Paper.Height)
                         : Document.Page().AddPage(S.PaperSize, S.Landscape);
    const bool First = !State.FontEntry;
    if (First) {
        SetUpPageFields(State);
        State.FontEntry = S.EmbedFonts
                              ? Document.Font().AddEmbeddedFont(OpenDocumentFace(S, S.FontType))
                              : Document.Font().AddFont(S.FontType);
        State.Fallback = std::make_unique<TFallbackFonts>(S.FontType, Document);
        if (!S.HeaderFromFileName) {
            State.HeaderText =
                FontTextFromAnsi(S.HeaderText, FontCharset(S.FontType), State.Fallback.get());
            State.HeaderAnsi = S.HeaderText;
        }
    }
    Page->UseFont(State.FontEntry);
    if (First)
        SetUpTextArea(State, *Page); // may choose the size
    Page->Canvas().Font().Size = S.FontSize;
    DrawWatermark(State, *Page);
    return Page;
}
