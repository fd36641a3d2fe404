// Frame, rule, header and footer fields of a page, the fields drawn once
// the page counts are known, and the page break inside a file.
#include "convert/DecoratePage.h"

#include "convert/ConversionState.h"
#include "convert/PageLayout.h"
#include "convert/ReadText.h"
#include "platform/Clock.h"

#include "pdf/PDF_Overlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
// The decorations are written in the body font at this size.
constexpr int kDecorationSize = 8;

bool IsHeader(int Field)
{
    return Field == pfHeaderLeft || Field == pfHeaderCenter || Field == pfHeaderRight;
}

// Draws a template field's text (ANSI) on Canvas, Page's own or its
// overlay: left fields at the text's left margin, centred ones about the
// middle of the page, right ones ending 5 points left of the right margin
// as today's date does. MeasureFont has the decoration size. What the
// font's code page lacks is drawn from the fallback fonts.
void DrawField(const TConversionState& State, TPDFPage& Page, TPDFCanvas& Canvas,
               TMeasureFont MeasureFont, int Field, const std::string& AnsiText)
{
    if (AnsiText.empty())
        return;
    const std::string Text =
        FontTextFromAnsi(AnsiText, FontCharset(State.Settings.FontType), State.Fallback.get());
    MeasureFont.Fallback = State.Fallback.get();
    const int Width = Canvas.Width();
    const int Y =
        IsHeader(Field) ? State.TopMargin / 2 - 3 : Canvas.Height() - State.BottomMargin / 2 - 3;
    int X = State.LeftMargin;
    if (Field == pfHeaderCenter || Field == pfFooterCenter)
        X = Width / 2 - TextWidth(MeasureFont, Text) / 2;
    else if (Field == pfHeaderRight || Field == pfFooterRight)
        X = Width - TextWidth(MeasureFont, Text) - State.RightMargin - 5;
    State.Fallback->TextOut(Page, Canvas, X, Y, Text, State.FontEntry);
}

// The watermark's colour of the settings (light grey when none or wrong).
TColor WatermarkColour(const TConvertSettings& S)
{
    uint32_t Rgb = 0xD9D9D9;
    if (!S.WatermarkColour.empty() && !ParseWatermarkColour(S.WatermarkColour, Rgb))
        Rgb = 0xD9D9D9;
    return (Rgb >> 16 & 0xFF) | (Rgb & 0xFF00) | (Rgb & 0xFF) << 16; // as blue, green, red
}

// Today's header text, page number and date, where no template replaces them.
void DrawDefaultField(const TConversionState& State, TPDFPage& Page, int Field)
{
    const TConvertSettings& S = State.Settings;
    TPDFCanvas& Canvas = Page.Canvas();
    const int HeaderY = State.TopMargin / 2 - 3;
    if (Field == pfHeaderLeft && S.PrintHeader) {
        State.Fallback->TextOut(Page, State.LeftMargin, HeaderY, State.HeaderText,
                                State.FontEntry);
    } else if (Field == pfFooterCenter && S.PrintPageNumber) {
        // The text ends at the middle of the page.
        const std::string Text = "- " + IntToStr(State.PageNumber) + " -";
        const int W = TextWidth(State.MeasureFont, Text);
        Canvas.TextOut(Page.Width() / 2 - W, Page.Height() - State.BottomMargin / 2 - 3, Text,
                       State.FontEntry);
    } else if (Field == pfHeaderRight && S.PrintDate) {
        const std::string Text = FormatDateTime();
        const int W = TextWidth(State.MeasureFont, Text);
        Canvas.TextOut(Page.Width() - W - State.RightMargin - 5, HeaderY, Text, State.FontEntry);
    }
}

// The variables' values on the page being decorated.
TPageValues CurrentValues(const TConversionState& State)
{
    TPageValues V = State.FileValues;
    V.Header = State.HeaderAnsi;
    V.Page = State.PagesInFile + 1;
    V.DocPage = State.PageNumber;
    return V;
}

// Draws the deferred fields of one finished page with Values complete.
void DrawDeferredFields(TConversionState& State, TPDFPage& Page, const TPageValues& Values)
{
    TPDFOverlay Overlay(Page);
    Overlay.Canvas().Font().Size = kDecorationSize;
    TMeasureFont MeasureFont = State.MeasureFont;
    MeasureFont.Height = -kDecorationSize;
    const TConvertSettings& S = State.Settings;
    for (int F = 0; F < kPageFieldCount; ++F)
        if (S.PageFields[F] && DeferredCounts(*S.PageFields[F]) != dcNone)
            DrawField(State, Page, Overlay.Canvas(), MeasureFont, F,
                      ExpandTemplate(*S.PageFields[F], Values));
    Overlay.Write();
}

// Draws the deferred fields on every page of a file.
void DrawFileDeferredFields(TConversionState& State, const TFileRecord& File, int64_t DocPages)
{
    TPDFPageManager& Pages = State.Document->Page();
    TPageValues Values = File.Values;
    Values.Pages = File.PageCount;
    Values.DocPages = DocPages;
    for (int K = 0; K < File.PageCount; ++K) {
        Values.Page = K + 1;
        Values.DocPage = File.FirstPage + K + 1;
        DrawDeferredFields(State, *Pages.GetPage(File.FirstPage + K), Values);
    }
}

} // namespace

void SetUpPageFields(TConversionState& State)
{
    State.Deferred.Counts = dcNone;
    for (const auto& Field : State.Settings.PageFields)
        if (Field)
            State.Deferred.Counts |= DeferredCounts(*Field);
}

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

    for (int F = 0; F < kPageFieldCount; ++F) {
        const std::optional<std::string>& Template = S.PageFields[F];
        if (!Template)
            DrawDefaultField(State, Page, F);
        else if (DeferredCounts(*Template) == dcNone) // the others once the counts are known
            DrawField(State, Page, Canvas, State.MeasureFont, F,
                      ExpandTemplate(*Template, CurrentValues(State)));
    }

    Canvas.Font().Assign(&SavedFont);
    State.MeasureFont = SavedMeasureFont;
}

void EndFileFields(TConversionState& State)
{
    if (State.Deferred.Counts == dcNone)
        return;
    TFileRecord File{State.FileValues, State.FirstPageIndex, State.PagesInFile};
    if (State.Deferred.Counts & dcDocumentPages)
        State.Deferred.Files.push_back(std::move(File)); // drawn when the document ends
    else
        DrawFileDeferredFields(State, File, 0);
}

void EndDocumentFields(TConversionState& State)
{
    if (!(State.Deferred.Counts & dcDocumentPages))
        return;
    const int64_t DocPages = State.Document->Page().Count();
    for (const TFileRecord& File : State.Deferred.Files)
        DrawFileDeferredFields(State, File, DocPages);
    State.Deferred.Files.clear();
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
    DrawWatermark(State, *Page);
    DecoratePage(State, *Page);
    ++State.PageNumber;
    ++State.PagesInFile;
    return Page;
}

std::string FormatDateTime()
{
    const std::tm Local = DocumentLocalTime();
    auto Two = [](char* P, int V) {
        P[0] = static_cast<char>('0' + (V / 10) % 10);
        P[1] = static_cast<char>('0' + V % 10);
    };
    char Text[] = "0000/00/00 00:00";
    const int Year = Local.tm_year + 1900;
    Two(Text, Year / 100);
    Two(Text + 2, Year % 100);
    Two(Text + 5, Local.tm_mon + 1);
    Two(Text + 8, Local.tm_mday);
    Two(Text + 11, Local.tm_hour);
    Two(Text + 14, Local.tm_min);
    return Text;
}

void DrawWatermark(TConversionState& State, TPDFPage& Page)
{
    const TConvertSettings& S = State.Settings;
    if (S.Watermark.empty())
        return;
    const std::string Text = FontTextFromAnsi(S.Watermark, FontCharset(S.FontType), State.Fallback.get());
    TMeasureFont Measure = State.MeasureFont;
    AssignMeasureFont(S.FontType, Measure);
    constexpr int kMeasureSize = 100;
    Measure.Height = -kMeasureSize;
    Measure.Fallback = State.Fallback.get();
    const int Width100 = std::max(TextWidth(Measure, Text), 1);
    // Along the diagonal from the lower left corner, over most of its length.
    const double W = Page.Width(), H = Page.Height();
    const double Diagonal = std::sqrt(W * W + H * H);
    const int Size = std::clamp(static_cast<int>(0.7 * Diagonal * kMeasureSize / Width100), 8,
                                static_cast<int>(std::min(W, H) / 3));
    Measure.Height = -Size;
    const int TextW = TextWidth(Measure, Text);
    // Drawn upright about the middle of the page on a canvas of its own,
    // then turned about the middle.
    TPDFCanvas Upright(Page.Width(), Page.Height());
    Upright.Font().Size = Size;
    Upright.Font().Color = WatermarkColour(S);
    State.Fallback->TextOut(Page, Upright, static_cast<int32_t>(W / 2 - TextW / 2.0),
                            static_cast<int32_t>(H / 2 - Size * 0.6), Text, State.FontEntry);
    const double Angle = std::atan2(H, W);
    const double C = std::cos(Angle), Sn = std::sin(Angle);
    const double Cx = W / 2, Cy = H / 2;
    char Matrix[160];
    std::snprintf(Matrix, sizeof Matrix, "q %.4f %.4f %.4f %.4f %.2f %.2f cm\n", C, Sn, -Sn, C,
                  Cx - C * Cx + Sn * Cy, Cy - Sn * Cx - C * Cy);
    TPDFCanvas& Canvas = Page.Canvas();
    Canvas.AppendOperators(Matrix);
    Canvas.AppendOperators(Upright.Content());
    Canvas.AppendOperators("Q\n");
}
