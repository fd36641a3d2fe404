// Line placement: numbering, tab expansion, wrapping and styled drawing of
// the lines of a file, column by column and page by page.
#include "convert/LinePlacement.h"

#include "convert/ConversionState.h"
#include "convert/DecoratePage.h"
#include "convert/FamilyFont.h"
#include "convert/ReadText.h"
#include "convert/WordWrap.h"
#include "convert/WrapLine.h"

#include "platform/Cancel.h"

#include <algorithm>
#include <cstring>

namespace {

// Continues the file on a new page.
void BeginNextPage(TConversionState& State)
{
    State.Page = NextPage(State, *State.Page);
    State.LineOnPage = 0;
    State.Column = 0;
}

// The font of a style: the document's font or its bold, italic or
// bold-italic form (embedded when the document's is), registered at first
// use and named on the current page.
const TPDFFontEntry* StyleFont(TConversionState& State, TFileText& Text, const TTextStyle& Style)
{
    const TConvertSettings& S = State.Settings;
    const TPDFFontType Code =
        FontTypeOf(S.FontType / 4, S.FontBold || Style.Bold, S.FontItalic || Style.Italic);
    if (Code == S.FontType)
        return State.FontEntry;
    const TPDFFontEntry*& Entry = Text.StyleFonts[Code];
    if (!Entry)
        Entry = S.EmbedFonts ? State.Document->Font().AddEmbeddedFont(OpenDocumentFace(S, Code))
                             : State.Document->Font().AddFont(Code);
    const int PageCount = State.Document->Page().Count();
    if (Text.StylePage != State.Page || Text.StylePageCount != PageCount) {
        Text.StylePage = State.Page;
        Text.StylePageCount = PageCount;
        Text.StylePageFonts = 0;
    }
    if (!(Text.StylePageFonts & (1u << Code))) {
        State.Page->UseFontOnce(Entry);
        Text.StylePageFonts |= 1u << Code;
    }
    return Entry;
}

// The width of Text in thousandths of the font size.
int64_t TextUnits(const TConversionState& State, std::string_view Piece)
{
    TMeasureFont Unit = State.MeasureFont;
    Unit.Height = -1000;
    return TextWidth(Unit, Piece);
}

// Draws a segment of a styled line at X, Y: the background of each run that
// has one, one text object whose runs switch font and colour, then a line
// under each underlined run.
void DrawStyledSegment(TConversionState& State, TFileText& Text, int X, double Y,
                       std::string_view Segment)
{
    const TStyleRuns Runs = Text.Segments->Next(Segment);
    std::vector<TPDFTextRun>& Pieces = Text.StyledRuns;
    Pieces.clear();
    TPDFCanvas& Canvas = State.Page->Canvas();
    const float Scale = static_cast<float>(Canvas.Font().Size) / 1000.0f;
    std::vector<size_t> RunOf; // the style run of each piece
    for (size_t I = 0; I < Runs.size(); ++I) {
        const size_t End = I + 1 < Runs.size() ? Runs[I + 1].Start : Segment.size();
        if (End <= Runs[I].Start)
            continue;
        const std::string_view Piece = Segment.substr(Runs[I].Start, End - Runs[I].Start);
        Pieces.push_back({StyleFont(State, Text, Runs[I].Style), Piece, 100,
                          Runs[I].Style.Foreground()});
        RunOf.push_back(I);
    }
    // Where each run is drawn: after the runs before it, or where a line
    // with right-to-left text puts it.
    std::vector<TFallbackFonts::TRunSpan> Spans;
    const bool Decorated = std::any_of(Runs.begin(), Runs.end(), [](const auto& Run) {
        TColor Behind;
        return Run.Style.Underline || Run.Style.Behind(Behind);
    });
    if (!Decorated || !State.Fallback->VisualSpans(*State.Page, Pieces, Spans))
        for (size_t P = 0; P < Pieces.size(); ++P)
            Spans.push_back({P, TextUnits(State, Segment.substr(0, Runs[RunOf[P]].Start)),
                             TextUnits(State, Pieces[P].Text)});
    for (const auto& Span : Spans)
        if (TColor Behind; Runs[RunOf[Span.Run]].Style.Behind(Behind))
            Canvas.FillBehindText(static_cast<float>(X) + Scale * static_cast<float>(Span.Left), Y,
                                  Scale * static_cast<float>(Span.Units), Behind);
    State.Fallback->TextOut(*State.Page, X, Y, Pieces);
    for (const auto& Span : Spans)
        if (Runs[RunOf[Span.Run]].Style.Underline)
            Canvas.DrawUnderline(static_cast<float>(X) + Scale * static_cast<float>(Span.Left), Y,
                                 Scale * static_cast<float>(Span.Units),
                                 Runs[RunOf[Span.Run]].Style.Foreground());
}

// Writes one segment on the current page and begins the next page as soon
// as a further line would no longer fit. A segment the line goes on after
// gets the wrap mark at the column's right edge.
void PlaceSegment(TConversionState& State, TFileText& Text, std::string_view Segment,
                  bool GoesOn = false)
{
    CheckCancel(); // also every segment of a line that never seems to end
    if (State.FeedPending) {
        State.FeedPending = false;
        BeginNextPage(State);
    }
    TPDFCanvas& Canvas = State.Page->Canvas();
    const double Size = Canvas.Font().Size;
    const int X = State.LeftMargin + State.Column * State.ColumnStep;
    const double Y = State.TopMargin + Size * State.LineOnPage;
    if (Text.Segments)
        DrawStyledSegment(State, Text, X, Y, Segment);
    else if (State.MeasureFont.Fallback ||
             State.Settings.EmbedFonts) // escapes, codes the face lacks
        State.Fallback->TextOut(*State.Page, X, Y, Segment, State.FontEntry);
    else
        Canvas.TextOut(X, Y, Segment, State.FontEntry);
    if (GoesOn)
        State.Fallback->TextOut(*State.Page, X + State.TextAreaWidth - State.WrapMarkWidth, Y,
                                State.WrapMark, State.FontEntry);
    ++State.LineOnPage;
    if (Size * (State.LineOnPage + 1) < State.TextAreaHeight)
        return;
    if (State.Column + 1 < State.Columns) {
        ++State.Column;
        State.LineOnPage = 0;
    } else {
        BeginNextPage(State);
    }
}

// With the wrap mark, a segment is placed once the next one comes (it then
// gets the mark) or the line ends.
void PlaceMarkedSegment(TConversionState& State, TFileText& Text, std::string_view Segment)
{
    if (Text.HasHeldSegment)
        PlaceSegment(State, Text, Text.HeldSegment, true);
    Text.HeldSegment.assign(Segment);
    Text.HasHeldSegment = true;
}

// A wrapper of the settings' kind that places the segments of a line as
// they come. The wrap mark takes its width from the text's.
std::unique_ptr<TLineBreaker> MakeWrapper(TConversionState& State, TFileText& Text,
                                          std::string_view Prefix)
{
    const TConvertSettings& S = State.Settings;
    TLineBreaker::TOnSegment Place = [&State, &Text](std::string_view Segment) {
        PlaceSegment(State, Text, Segment);
    };
    if (S.WrapMark && S.Wrap != wmCut)
        Place = [&State, &Text](std::string_view Segment) {
            PlaceMarkedSegment(State, Text, Segment);
        };
    const int Width =
        State.TextAreaWidth - (S.WrapMark && S.Wrap != wmCut ? State.WrapMarkWidth : 0);
    switch (S.Wrap) {
    case wmWord:
        return std::make_unique<TWordWrapper>(State.MeasureFont, Width, Prefix,
                                              FontCharset(S.FontType), std::move(Place));
    case wmCut:
        return std::make_unique<TCutWrapper>(State.MeasureFont, Width, State.WrapMark,
                                             std::move(Place));
    default:
        return std::make_unique<TLineWrapper>(State.MeasureFont, Width, Prefix, std::move(Place));
    }
}

// Ends a wrapped line: its last segment, without a mark.
void FinishWrapper(TConversionState& State, TFileText& Text, TLineBreaker& Wrapper)
{
    Wrapper.Finish();
    if (Text.HasHeldSegment) {
        Text.HasHeldSegment = false;
        PlaceSegment(State, Text, Text.HeldSegment);
    }
}

// Places one source line (numbered already), wrapped when it is too wide.
void PlaceLine(TConversionState& State, TFileText& Text, std::string_view Line,
               std::string_view Prefix)
{
    if (TextWidth(State.MeasureFont, Line) <= State.TextAreaWidth) {
        PlaceSegment(State, Text, Line);
        return;
    }
    const auto Wrapper = MakeWrapper(State, Text, Prefix);
    Wrapper->Feed(Line);
    FinishWrapper(State, Text, *Wrapper);
}

// For the first part of line J, puts its number in front (the continuation
// prefix in front of the text after a form feed).
std::string_view PrepareLineNumber(TConversionState& State, TFileText& Text, std::string_view Part,
                                   int64_t J, bool FirstPart)
{
    if (FirstPart && State.Settings.PrintLineNumbers) {
        if (Text.NumberShown)
            Text.Numbered.assign(Text.Prefix).append(Part);
        else
            FormatNumberedLine(J + 1, Text.NumberDigits, Part, Text.Numbered);
        Text.NumberShown = true;
        Part = Text.Numbered;
    }
    return Part;
}

// Expands the tabs of a line or a part of one and puts its number in front.
std::string_view PrepareLinePart(TConversionState& State, TFileText& Text, std::string_view Part,
                                 int64_t J, bool FirstPart)
{
    if (std::memchr(Part.data(), '\t', Part.size())) {
        ExpandTabs(Part, State.Settings.TabWidth, Text.Expanded);
        Part = Text.Expanded;
    }
    return PrepareLineNumber(State, Text, Part, J, FirstPart);
}

// Expands the tabs of a styled line, its runs moved along.
void ExpandStyledTabs(TConversionState& State, TFileText& Text)
{
    const std::string_view Styled = Text.Styled;
    if (Styled.find('\t') == std::string_view::npos)
        return;
    const size_t Width = static_cast<size_t>(std::max(State.Settings.TabWidth, 0));
    for (TStyleRun& Run : Text.Runs) {
        const auto Tabs = static_cast<size_t>(std::count(
            Styled.begin(), Styled.begin() + static_cast<std::ptrdiff_t>(Run.Start), '\t'));
        Run.Start = Run.Start - Tabs + Tabs * Width;
    }
    ExpandTabs(Styled, State.Settings.TabWidth, Text.Expanded);
    Text.Styled.swap(Text.Expanded);
}

// Places a part of line J through the file's styler: its escapes or
// highlighting become runs, its tabs are expanded and its number is put in
// front in the plain style. A part of a line too long to come whole is
// placed as a line of its own.
void PlaceStyledLinePart(TConversionState& State, TFileText& Text, std::string_view Part, int64_t J,
                         bool FirstPart)
{
    Text.Styler->Style(Part, Text.Styled, Text.Runs);
    ExpandStyledTabs(State, Text);
    const size_t Before = Text.Styled.size();
    const std::string_view Line = PrepareLineNumber(State, Text, Text.Styled, J, FirstPart);
    PrependPlain(Text.Runs, Line.size() - Before);
    TSegmentStyles Segments(Line, Text.Runs, Text.Prefix);
    Text.Segments = &Segments;
    try {
        PlaceLine(State, Text, Line, Text.Prefix);
    } catch (...) {
        Text.Segments = nullptr;
        throw;
    }
    Text.Segments = nullptr;
}

// Places a part of line J. A line that comes whole is placed at once; a
// longer one is collected while it may still fit the text area and wrapped
// as it comes once it is too wide, which cuts it exactly as a whole line.
void PlaceLinePart(TConversionState& State, TFileText& Text, std::string_view Part, int64_t J,
                   bool FirstPart, bool Ends)
{
    if (Text.Styler) {
        PlaceStyledLinePart(State, Text, Part, J, FirstPart);
        return;
    }
    Part = PrepareLinePart(State, Text, Part, J, FirstPart);
    if (FirstPart && Ends) {
        PlaceLine(State, Text, Part, Text.Prefix);
        return;
    }
    if (Text.Wrapper) {
        Text.Wrapper->Feed(Part);
    } else {
        Text.Long.append(Part);
        if (Ends) {
            PlaceLine(State, Text, Text.Long, Text.Prefix);
        } else if (TextWidth(State.MeasureFont, Text.Long) > State.TextAreaWidth) {
            Text.Wrapper = MakeWrapper(State, Text, Text.Prefix);
            Text.Wrapper->Feed(Text.Long);
        } else {
            return;
        }
        Text.Long.clear();
    }
    if (Ends && Text.Wrapper) {
        FinishWrapper(State, Text, *Text.Wrapper);
        Text.Wrapper.reset();
    }
}

} // namespace

void SetUpLineNumbers(const TConversionState& State, int64_t LineCount, TFileText& Text)
{
    Text.Prefix.clear();
    if (State.Settings.PrintLineNumbers) {
        Text.NumberDigits = DecimalDigits(LineCount);
        Text.Prefix.assign(static_cast<size_t>(Text.NumberDigits), ' ').append(": ");
    }
}

void PlaceFedLinePart(TConversionState& State, TFileText& Text, std::string_view Part, int64_t J,
                      bool Ends)
{
    for (;;) {
        const size_t Feed = State.FormFeed ? Part.find('\f') : std::string_view::npos;
        const std::string_view Stretch = Part.substr(0, Feed);
        const bool StretchEnds = Ends || Feed != std::string_view::npos;
        const bool Empty = Stretch.empty() && !Text.LineHasText;
        if (!(StretchEnds && Empty && (Text.AfterFeed || Feed != std::string_view::npos))) {
            PlaceLinePart(State, Text, Stretch, J, Text.LineStarts, StretchEnds);
            Text.LineHasText = Text.LineHasText || !Stretch.empty();
            Text.LineStarts = false;
        }
        if (StretchEnds) {
            Text.LineStarts = true;
            Text.LineHasText = false;
        }
        if (Feed == std::string_view::npos)
            break;
        // The next page begins with the next line: a form feed that ends
        // the file adds no page.
        if (State.LineOnPage > 0 || State.Column > 0)
            State.FeedPending = true;
        Text.AfterFeed = true;
        Part.remove_prefix(Feed + 1);
    }
    if (Ends)
        Text.NumberShown = Text.AfterFeed = false;
}
