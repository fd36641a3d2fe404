// Frame, rule, header, date and page number of a page, and the page break
// inside a file.
#include "convert/ConversionState.h"

namespace {
// The decorations are written in the body font at this size.
constexpr int kDecorationSize = 8;
} // namespace

void DecoratePage(TConversionState& State, TPDFPage& Page)
{
    const TConvertSettings& S = State.Settings;
    TPDFCanvas& Canvas = Page.Canvas();

    // Each column has its own frame and rule.
    for (int Column = 0; Column < State.Columns; ++Column) {
        TPDFRect Frame = State.FrameRect;
        Frame.X += Column * State.ColumnStep;
        if (S.DrawFrame)
            Canvas.DrawRect(Frame);
        if (S.DrawRule)
            Canvas.DrawLine(Frame.X, Frame.Y, Frame.Width, true);
    }

    TPDFFont SavedFont;
    SavedFont.Assign(&Canvas.Font());
    const TMeasureFont SavedMeasureFont = State.MeasureFont;
    Canvas.Font().Size = kDecorationSize;
    State.MeasureFont.Height = -kDecorationSize;

    const int HeaderY = State.TopMargin / 2 - 3;
    if (S.PrintHeader) {
        if (State.HeaderEscaped && State.Fallback)
            State.Fallback->TextOut(Page, State.LeftMargin, HeaderY, State.HeaderText,
                                    State.FontEntry);
        else
            Canvas.TextOut(State.LeftMargin, HeaderY, State.HeaderText, State.FontEntry);
    }

    if (S.PrintPageNumber) {
        // The text ends at the middle of the page.
        const std::string Text = "- " + IntToStr(State.PageNumber) + " -";
        const int W = TextWidth(State.MeasureFont, Text);
        Canvas.TextOut(Page.Width() / 2 - W, Page.Height() - State.BottomMargin / 2 - 3, Text,
                       State.FontEntry);
    }

    if (S.PrintDate) {
        const std::string Text = FormatDateTime();
        const int W = TextWidth(State.MeasureFont, Text);
        Canvas.TextOut(Page.Width() - W - State.RightMargin - 5, HeaderY, Text, State.FontEntry);
    }

    Canvas.Font().Assign(&SavedFont);
    State.MeasureFont = SavedMeasureFont;
}

TPDFPage* NextPage(TConversionState& State, TPDFPage& OldPage)
{
    // The font goes over before the old page lets its canvas go.
    TPDFFont Font;
    Font.Assign(&OldPage.Canvas().Font());
    OldPage.Finish();
    TPDFPage* Page = State.Document->Page().AddPageSize(OldPage.Width(), OldPage.Height());
    Page->Canvas().Font().Assign(&Font);
    Page->UseFont(State.FontEntry);
    DecoratePage(State, *Page);
    ++State.PageNumber;
    ++State.PagesInFile;
    return Page;
}
