// The conversion driver: turns an ordered list of text files into one PDF.
#include "convert/ConversionState.h"
#include "convert/Highlight.h"
#include "platform/Messages.h"

#include "platform/AsciiCase.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/FolderList.h"
#include "platform/OutputFile.h"
#include "platform/ProfileFile.h"
#include "platform/TempFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <thread>
#include <unistd.h>

namespace {

TProgressView* CurrentView = nullptr;

// Fixed texts of the document and the conversion.
constexpr const char* kSoftWare = "PDF Vellumark - Text Edition v1.00";

// Runs Step and gives back what it returns; running out of memory in it is
// told in words, with the file (Name) that was being read or written.
template <class TStep>
auto TellingOutOfMemory(const std::string& Name, TStep&& Step)
{
    try {
        return Step();
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory(Tr("%1\nメモリが不足しています。", Name));
    }
}

// Shows the progress view for the life of one conversion and restores it
// however the conversion ends.
class TProgressSession {
public:
    TProgressSession() : View_(CurrentView)
    {
        if (View_)
            View_->ShowProgress();
    }
    ~TProgressSession()
    {
        if (!View_)
            return;
        try {
            View_->HideProgress();
            View_->SetCaption(Tr(kCaptionCreating));
        } catch (...) {
            // A front end that fails to hide its view must not replace the
            // conversion's own result or error.
        }
    }
    void SetCaption(const std::string& Caption)
    {
        if (View_)
            View_->SetCaption(Caption);
    }
    TProgressSession(const TProgressSession&) = delete;
    TProgressSession& operator=(const TProgressSession&) = delete;

private:
    TProgressView* View_;
};

// The buffers the lines of a file are built in, reused from file to file.
// The text is read piece by piece, so no file is ever held whole.
struct TFileText {
    std::string Expanded; // a line with its tabs expanded
    std::string Numbered; // a line with its number
    std::string Prefix;   // what wrapped segments start with
    std::string Long;     // the parts so far of a line longer than a piece
    std::unique_ptr<TLineBreaker> Wrapper; // wraps such a line once it is too wide
    // A source line is placed as one line, or with form feeds as several:
    bool LineStarts = true;   // the next part begins one of them
    bool LineHasText = false; // the one under way has text
    bool NumberShown = false; // the source line's number has been placed
    bool AfterFeed = false;   // the source line has had a form feed
    std::string Styled;       // a styled line's text
    TStyleRuns Runs;          // and its style changes
};

// Raises the "read-only" or "in use" error unless the output file may be
// written.
void CheckOutput(const std::string& OutputName)
{
    try {
        CheckOutputWritable(OutputName);
    } catch (const std::exception&) {
        // Only a lock means "in use": a read-only file is told as such.
        if (IsReadOnlyFile(OutputName))
            throw;
        throw Exception(Tr("%1\nこのファイルは使用中です。別名で保存してください。", OutputName));
    }
}

// Reads the settings and creates the document with its options, viewer
// preferences and information. The object stream's temporary file in
// TempFolder has no name: an exception, a cancel or a kill leaves nothing.
void CreateDocument(TConversionState& State, const ProfileFile& Settings,
                    const std::string& TempFolder)
{
    State.Settings = ReadConvertSettings(Settings);
    const TConvertSettings& S = State.Settings;
    State.Paper = ConversionPaper(S, Settings.Path());
    State.SettingsFile = Settings.Path();

    State.Document = std::make_unique<TPDFVellumark>(TempFolder);
    TPDFVellumark& Document = *State.Document;
    Document.Page().CompressType = S.Compress ? pdfDefault : pdfNone;
    Document.Page().SetJobs(ConversionJobs > 0 ? ConversionJobs : ProcessorCount());
    Document.Page().SetCancelCheck([] { return CancelRequested.load(); });
    Document.PageMode = S.PageMode;
    Document.OpenAction = S.OpenAction;
    Document.PageLayout = S.PageLayout;
    Document.ViewerPreferences().SetPreferences(S.HideToolbar, S.HideMenubar, S.HideWindowUI,
                                                S.FitWindow, S.CenterWindow, S.BindingRight);
    if (S.FullScreen)
        Document.PageMode = pmFullScreen;
    Document.Info().SetInfo(kSoftWare, S.Author, S.Title, S.Subject, S.Keywords);
}

// A length of the page setup in whole points; an absent one is 18.
int MarginPoints(const TConversionState& State, double Value, std::string_view Key)
{
    constexpr int kDefaultMargin = 18;
    if (Value == kLengthUnset)
        return kDefaultMargin;
    if (!(Value >= 0 && Value <= kMaxPageSide))
        throw EInvalidOperation(State.SettingsFile + "\n[" + kPageSetupSection + "] " +
                                std::string(Key) + ": 余白の値が不正です。");
    return static_cast<int>(std::lround(Value));
}

// Splits the frame's width into the columns, each with its own frame and
// rule; FrameRect becomes the first column's.
void SetUpColumns(TConversionState& State, int Pad)
{
    const TConvertSettings& S = State.Settings;
    constexpr int kMaxColumns = 4;
    if (S.Columns < 1 || S.Columns > kMaxColumns)
        throw EInvalidOperation(State.SettingsFile + "\n[" + kPageSetupSection +
                                "] Columns: 段数は 1 から 4 までです。");
    const int Gap = S.Columns > 1 ? MarginPoints(State, S.ColumnGap, "ColumnGap") : 0;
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
        throw EInvalidOperation(State.SettingsFile + "\n[" + kPageSetupSection +
                                "] Wrap: 0 (文字), 1 (単語) または 2 (切り捨て) です。");
    if (S.WrapMark || S.Wrap == wmCut) {
        State.WrapMark = FontCharset(S.FontType) == fcCp932 ? "\x81\xA8" /* → */ : "\xBB" /* » */;
        State.WrapMarkWidth = TextWidth(State.MeasureFont, State.WrapMark);
    }
}

// Sets up measuring and the text area from the first page of the document.
// The margins reach to the frame; the text keeps 5 points from it when a
// frame or rule is drawn. The inside margin is on the binding's side.
void SetUpTextArea(TConversionState& State, const TPDFPage& Page)
{
    const TConvertSettings& S = State.Settings;
    AssignMeasureFont(S.FontType, State.MeasureFont);
    State.MeasureFont.Height = -S.FontSize;

    const int Top = MarginPoints(State, S.MarginTop, "MarginTop");
    const int Bottom = MarginPoints(State, S.MarginBottom, "MarginBottom");
    const int Inside = MarginPoints(State, S.MarginInside, "MarginInside");
    const int Outside = MarginPoints(State, S.MarginOutside, "MarginOutside");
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
    SetUpWrapping(State);
    // At least one line of two wide characters must fit.
    if (State.TextAreaWidth < 2 * S.FontSize || State.TextAreaHeight < S.FontSize)
        throw EInvalidOperation(State.SettingsFile + "\n[" + kPageSetupSection +
                                "] 余白が大きすぎて、本文が入りません。");
}

// The names of the file that its header and footer fields may show.
void SetFileValues(TConversionState& State, const std::string& Path)
{
    const bool Used = std::any_of(State.Settings.PageFields.begin(), State.Settings.PageFields.end(),
                                  [](const auto& Field) { return Field.has_value(); });
    if (!Used)
        return;
    const std::string Shown = InputDisplayName(Path);
    const size_t Slash = Shown.rfind('/');
    TPageValues& V = State.FileValues;
    V.FileName = AnsiFromNative(ExtractFileName(Shown));
    V.Path = AnsiFromNative(Shown);
    V.RelPath = AnsiFromNative(RelativeInputPath(Path, State.Roots));
    V.Folder = Slash == std::string::npos ? std::string() : AnsiFromNative(Shown.substr(0, Slash));
    V.Title = State.Settings.Title;
}

// Folder items an outline may nest: with the file's item and its pages below
// them the outline's five levels are full. Deeper folders share the last
// item, captioned with their joined names ("c/d/e").
constexpr size_t kFolderLevels = 3;

// The item the file's outline item goes under (nullptr: the top), with the
// items of its folders made where the last file's do not serve.
TPDFNode* FolderNode(TConversionState& State, const std::string& Path)
{
    std::string Root;
    const std::string Relative = RelativeInputPath(Path, State.Roots, &Root);
    std::vector<std::string> Captions, Paths;
    if (!Root.empty()) {
        Captions.push_back(FolderCaption(Root));
        Paths.push_back(Root);
        for (size_t Start = 0, Slash; (Slash = Relative.find('/', Start)) != std::string::npos;
             Start = Slash + 1) {
            const std::string Name = Relative.substr(Start, Slash - Start);
            if (Captions.size() < kFolderLevels)
                Captions.push_back(Name);
            else
                Captions.back() += "/" + Name;
            Paths.resize(Captions.size());
            Paths.back() = Root + Relative.substr(0, Slash);
        }
    }
    auto& Items = State.FolderItems;
    size_t Kept = 0;
    while (Kept < Items.size() && Kept < Paths.size() && Items[Kept].Path == Paths[Kept])
        ++Kept;
    Items.resize(Kept);
    TPDFOutLineManager& Outline = State.Document->OutLine();
    for (size_t I = Kept; I < Paths.size(); ++I) {
        const std::string Caption = AnsiFromNative(Captions[I]);
        TPDFNode* Node = I == 0 ? Outline.AddRoot(Caption, State.Page, 0, "", false, false, 0)
                                : Items[I - 1].Node->AddChild(Caption, State.Page, 0, "", false,
                                                              false, 0);
        Items.push_back({Paths[I], Node});
    }
    return Items.empty() ? nullptr : Items.back().Node;
}

// Begins a file on a new decorated page, with its outline item.
void BeginFile(TConversionState& State, const std::string& Path)
{
    const TConvertSettings& S = State.Settings;
    TPDFVellumark& Document = *State.Document;
    SetFileValues(State, Path);

    State.LineOnPage = 0;
    State.Column = 0;
    State.FeedPending = false;
    if (State.Page)
        State.Page->Finish(); // the last page of the previous file
    State.Page = AddFreshPage(State);
    State.FileStarts.push_back({State.Page, State.PageNumber});
    if (S.HeaderFromFileName) {
        const std::string Shown = InputDisplayName(Path);
        State.HeaderText = FontTextFromNative(Shown, FontCharset(S.FontType), State.Fallback.get());
        State.HeaderAnsi = AnsiFromNative(Shown);
    }

    DecoratePage(State, *State.Page);
    if (S.MakeOutline) {
        const std::string Caption = AnsiFromNative(ExtractFileName(InputDisplayName(Path)));
        TPDFNode* Folder = State.NestOutline ? FolderNode(State, Path) : nullptr;
        State.FileNode = Folder ? Folder->AddChild(Caption, State.Page, 0, "", false, false, 0)
                                : Document.OutLine().AddRoot(Caption, State.Page, 0, "", false,
                                                             false, 0);
    }
    ++State.PageNumber;
    ++State.PagesInFile;
    State.FirstPageIndex = Document.Page().Count() - 1;
}

// With line numbers on, sets up their width from the line count.
void SetUpLineNumbers(TConversionState& State, int64_t LineCount, TFileText& Text)
{
    Text.Prefix.clear();
    if (State.Settings.PrintLineNumbers) {
        State.NumberDigits = DecimalDigits(LineCount);
        State.NumberPad.assign(static_cast<size_t>(State.NumberDigits), ' ');
        Text.Prefix = State.NumberPad + ": ";
    }
}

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
const TPDFFontEntry* StyleFont(TConversionState& State, const TTextStyle& Style)
{
    const TConvertSettings& S = State.Settings;
    const TPDFFontType Code =
        FontTypeOf(S.FontType / 4, S.FontBold || Style.Bold, S.FontItalic || Style.Italic);
    if (Code == S.FontType)
        return State.FontEntry;
    const TPDFFontEntry*& Entry = State.StyleFonts[Code];
    if (!Entry)
        Entry = S.EmbedFonts ? State.Document->Font().AddEmbeddedFont(OpenEmbeddedFace(Code))
                             : State.Document->Font().AddFont(Code);
    const int PageCount = State.Document->Page().Count();
    if (State.StylePage != State.Page || State.StylePageCount != PageCount) {
        State.StylePage = State.Page;
        State.StylePageCount = PageCount;
        State.StylePageFonts = 0;
    }
    if (!(State.StylePageFonts & (1u << Code))) {
        State.Page->UseFontOnce(Entry);
        State.StylePageFonts |= 1u << Code;
    }
    return Entry;
}

// The width of Text in thousandths of the font size.
int64_t TextUnits(const TConversionState& State, std::string_view Text)
{
    TMeasureFont Unit = State.MeasureFont;
    Unit.Height = -1000;
    return TextWidth(Unit, Text);
}

// Draws a segment of a styled line at X, Y: one text object whose runs
// switch font and colour, then a line under each underlined run.
void DrawStyledSegment(TConversionState& State, int X, int Y, std::string_view Segment)
{
    const TStyleRuns Runs = State.Segments->Next(Segment);
    std::vector<TPDFTextRun>& Pieces = State.StyledRuns;
    Pieces.clear();
    for (size_t I = 0; I < Runs.size(); ++I) {
        const size_t End = I + 1 < Runs.size() ? Runs[I + 1].Start : Segment.size();
        if (End > Runs[I].Start)
            Pieces.push_back({StyleFont(State, Runs[I].Style),
                              Segment.substr(Runs[I].Start, End - Runs[I].Start), 100,
                              Runs[I].Style.Color});
    }
    State.Fallback->TextOut(*State.Page, X, Y, Pieces);
    TPDFCanvas& Canvas = State.Page->Canvas();
    const float Scale = static_cast<float>(Canvas.Font().Size) / 1000.0f;
    for (size_t I = 0; I < Runs.size(); ++I) {
        const size_t End = I + 1 < Runs.size() ? Runs[I + 1].Start : Segment.size();
        if (!Runs[I].Style.Underline || End <= Runs[I].Start)
            continue;
        const auto Left = static_cast<float>(TextUnits(State, Segment.substr(0, Runs[I].Start)));
        const auto Length =
            static_cast<float>(TextUnits(State, Segment.substr(Runs[I].Start, End - Runs[I].Start)));
        Canvas.DrawUnderline(static_cast<float>(X) + Scale * Left, Y, Scale * Length,
                             Runs[I].Style.Color);
    }
}

// Writes one segment on the current page and begins the next page as soon
// as a further line would no longer fit. A segment the line goes on after
// gets the wrap mark at the column's right edge.
void PlaceSegment(TConversionState& State, std::string_view Segment, bool GoesOn = false)
{
    CheckCancel(); // also every segment of a line that never seems to end
    if (State.FeedPending) {
        State.FeedPending = false;
        BeginNextPage(State);
    }
    TPDFCanvas& Canvas = State.Page->Canvas();
    const int Size = Canvas.Font().Size;
    const int X = State.LeftMargin + State.Column * State.ColumnStep;
    const int Y = State.TopMargin + Size * State.LineOnPage;
    if (State.Segments)
        DrawStyledSegment(State, X, Y, Segment);
    else if (State.MeasureFont.Fallback || State.Settings.EmbedFonts) // escapes, codes the face lacks
        State.Fallback->TextOut(*State.Page, X, Y, Segment, State.FontEntry);
    else
        Canvas.TextOut(X, Y, Segment, State.FontEntry);
    if (GoesOn)
        State.Fallback->TextOut(*State.Page, X + State.TextAreaWidth - State.WrapMarkWidth, Y,
                                State.WrapMark, State.FontEntry);
    ++State.LineOnPage;
    if (static_cast<int64_t>(Size) * (State.LineOnPage + 1) < State.TextAreaHeight)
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
void PlaceMarkedSegment(TConversionState& State, std::string_view Segment)
{
    if (State.HasHeldSegment)
        PlaceSegment(State, State.HeldSegment, true);
    State.HeldSegment.assign(Segment);
    State.HasHeldSegment = true;
}

// A wrapper of the settings' kind that places the segments of a line as
// they come. The wrap mark takes its width from the text's.
std::unique_ptr<TLineBreaker> MakeWrapper(TConversionState& State, std::string_view Prefix)
{
    const TConvertSettings& S = State.Settings;
    TLineBreaker::TOnSegment Place = [&State](std::string_view Segment) { PlaceSegment(State, Segment); };
    if (S.WrapMark && S.Wrap != wmCut)
        Place = [&State](std::string_view Segment) { PlaceMarkedSegment(State, Segment); };
    const int Width = State.TextAreaWidth - (S.WrapMark && S.Wrap != wmCut ? State.WrapMarkWidth : 0);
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
void FinishWrapper(TConversionState& State, TLineBreaker& Wrapper)
{
    Wrapper.Finish();
    if (State.HasHeldSegment) {
        State.HasHeldSegment = false;
        PlaceSegment(State, State.HeldSegment);
    }
}

// Places one source line (numbered already), wrapped when it is too wide.
void PlaceLine(TConversionState& State, std::string_view Line, std::string_view Prefix)
{
    if (TextWidth(State.MeasureFont, Line) <= State.TextAreaWidth) {
        PlaceSegment(State, Line);
        return;
    }
    const auto Wrapper = MakeWrapper(State, Prefix);
    Wrapper->Feed(Line);
    FinishWrapper(State, *Wrapper);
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
            FormatNumberedLine(J + 1, State.NumberDigits, Part, Text.Numbered);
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
        const auto Tabs = static_cast<size_t>(
            std::count(Styled.begin(), Styled.begin() + static_cast<std::ptrdiff_t>(Run.Start), '\t'));
        Run.Start = Run.Start - Tabs + Tabs * Width;
    }
    ExpandTabs(Styled, State.Settings.TabWidth, Text.Expanded);
    Text.Styled.swap(Text.Expanded);
}

// Places a part of line J through the file's styler: its escapes or
// highlighting become runs, its tabs are expanded and its number is put in
// front in the plain style. A part of a line too long to come whole is
// placed as a line of its own.
void PlaceStyledLinePart(TConversionState& State, TFileText& Text, std::string_view Part,
                         int64_t J, bool FirstPart)
{
    State.Styler->Style(Part, Text.Styled, Text.Runs);
    ExpandStyledTabs(State, Text);
    const size_t Before = Text.Styled.size();
    const std::string_view Line = PrepareLineNumber(State, Text, Text.Styled, J, FirstPart);
    PrependPlain(Text.Runs, Line.size() - Before);
    TSegmentStyles Segments(Line, Text.Runs, Text.Prefix);
    State.Segments = &Segments;
    try {
        PlaceLine(State, Line, Text.Prefix);
    } catch (...) {
        State.Segments = nullptr;
        throw;
    }
    State.Segments = nullptr;
}

// Places a part of line J. A line that comes whole is placed at once; a
// longer one is collected while it may still fit the text area and wrapped
// as it comes once it is too wide, which cuts it exactly as a whole line.
void PlaceLinePart(TConversionState& State, TFileText& Text, std::string_view Part, int64_t J,
                   bool FirstPart, bool Ends)
{
    if (State.Styler) {
        PlaceStyledLinePart(State, Text, Part, J, FirstPart);
        return;
    }
    Part = PrepareLinePart(State, Text, Part, J, FirstPart);
    if (FirstPart && Ends) {
        PlaceLine(State, Part, Text.Prefix);
        return;
    }
    if (Text.Wrapper) {
        Text.Wrapper->Feed(Part);
    } else {
        Text.Long.append(Part);
        if (Ends) {
            PlaceLine(State, Text.Long, Text.Prefix);
        } else if (TextWidth(State.MeasureFont, Text.Long) > State.TextAreaWidth) {
            Text.Wrapper = MakeWrapper(State, Text.Prefix);
            Text.Wrapper->Feed(Text.Long);
        } else {
            return;
        }
        Text.Long.clear();
    }
    if (Ends && Text.Wrapper) {
        FinishWrapper(State, *Text.Wrapper);
        Text.Wrapper.reset();
    }
}

// Places a part of line J. With form feeds on, each form feed in it ends the
// line so far and the page (unless the page has no line yet); the text after
// it goes on at the top of the next page like a wrapped line's continuation.
// An empty stretch next to a form feed takes no line.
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

// Whether the settings ask for highlighting.
bool IsHighlightOn(const TConvertSettings& S)
{
    return !S.Highlight.empty() && !EqualsIgnoringCase(S.Highlight, "off");
}

// Makes the file's styler a highlighter in its language (by its name or its
// first lines, Start), unless no language fits.
void StartHighlighting(TConversionState& State, const std::string& Path, std::string_view Start,
                       TFontCharset Charset, int Escape)
{
    const std::string Name = Path == kStandardStream ? std::string() : ExtractFileName(Path);
    constexpr size_t kFirstLines = 4096;
    const std::string LangFile =
        HighlightLanguage(State.Settings.Highlight, Name, Start.substr(0, kFirstLines));
    if (!LangFile.empty())
        State.Styler = MakeHighlighter(LangFile, static_cast<THighlightStyle>(State.Settings.HighlightStyle),
                                       Charset, Escape);
}

// Reads the file piece by piece and places every line. The line count, which
// the width of line numbers and the progress of a single file need, comes
// from a first reading (the one that detects the encoding). In a single-file conversion, progress is shown and
// cancel tested every 1000 lines; false when cancelled.
bool PlaceFileText(TConversionState& State, const std::string& Path, const TReadOptions& Read,
                   TFileText& Text, bool SingleFile)
{
    const std::unique_ptr<TFileReader> File = OpenTextFile(Path, TextPieceSize);
    TFileReader& Reader = *File;
    int64_t Count = 0;
    TTextDecoding Decoding =
        DetectFileEncoding(Reader, Read.Encoding, FontCharset(State.Settings.FontType),
                           SingleFile || State.Settings.PrintLineNumbers ? &Count : nullptr,
                           State.Fallback.get());
    // Only decoded text can hold escaped characters; CP932 bytes are drawn
    // and measured as they are.
    State.MeasureFont.Fallback = Decoding.Fallback ? State.Fallback.get() : nullptr;
    SetUpLineNumbers(State, Count, Text);
    const int64_t Last = Count == 0 ? 0 : Count - 1;
    State.Styler.reset();
    const int Escape = Decoding.Fallback ? FallbackEscape(Decoding.Charset) : -1;
    if (Read.Ansi)
        State.Styler = std::make_unique<TAnsiStyler>(Decoding.Charset, Escape);
    bool Highlight = !Read.Ansi && IsHighlightOn(State.Settings);

    int64_t J = 0;
    bool FirstPart = true;
    bool Cancelled = false;
    TLineSplitter Splitter(TextPieceSize);
    const TLineSplitter::TOnLine OnLine = [&](std::string_view Part, bool Ends) {
        if (Cancelled)
            return;
        if (FirstPart && SingleFile && J % 1000 == 0) {
            if (CancelRequested) {
                Cancelled = true;
                return;
            }
            UpdateProgress(0, 100, Last == 0 ? 0 : MulDiv(J, 100, Last));
        }
        PlaceFedLinePart(State, Text, Part, J, Ends);
        FirstPart = Ends;
        J += Ends;
    };
    TTextLoss Loss;
    ReadTextPieces(
        Reader, Decoding,
        [&](std::string_view Piece) {
            if (Highlight) {
                Highlight = false; // decided by the first piece
                StartHighlighting(State, Path, Piece, Decoding.Charset, Escape);
            }
            Splitter.Feed(Piece, OnLine);
            return !Cancelled;
        },
        &Loss);
    Splitter.Finish(OnLine);
    if (Loss.Invalid > 0 && Read.InvalidSequences)
        Read.InvalidSequences(Path, Loss.Invalid, SourceEncodingName(Decoding.Detected.Encoding));
    if (Loss.Unshowable > 0 && Read.LostCharacters)
        Read.LostCharacters(Path, Loss.Unshowable);
    return !Cancelled;
}


// Gives the file's outline item one child per page: "1/3", "2/3", "3/3".
// Fields that wait for the file's page count are drawn now.
void AddPageItems(TConversionState& State)
{
    EndFileFields(State);
    if (State.Settings.MakeOutline) {
        TPDFPageManager& Pages = State.Document->Page();
        for (int K = 0; K < State.PagesInFile; ++K) {
            const std::string Label = IntToStr(K + 1) + "/" + IntToStr(State.PagesInFile);
            State.FileNode->AddPageItem(Label, Pages.GetPage(State.FirstPageIndex + K));
        }
    }
    State.PagesInFile = 0;
}

// Converts every file in order; false when cancelled. Progress is shown and
// cancel tested before each file.
bool ConvertEveryFile(TConversionState& State, const TStringList& Files, const TReadOptions& Read)
{
    const size_t FileCount = Files.size();
    TFileText Text;
    for (size_t I = 0; I < FileCount; ++I) {
        if (CancelRequested)
            return false;
        if (FileCount > 1)
            UpdateProgress(0, 100, MulDiv(static_cast<int64_t>(I), 100, FileCount - 1));
        const bool Placed = TellingOutOfMemory(InputDisplayName(Files[I]), [&] {
            BeginFile(State, Files[I]);
            if (!PlaceFileText(State, Files[I], Read, Text, FileCount == 1))
                return false;
            AddPageItems(State);
            return true;
        });
        if (!Placed)
            return false;
    }
    return true;
}

} // namespace

std::string FolderCaption(const std::string& Root)
{
    std::string Folder = Root;
    while (Folder.size() > 1 && Folder.back() == '/')
        Folder.pop_back();
    std::string Name = ExtractFileName(Folder);
    if (Name == "." || Name == "..")
        Name = ExtractFileName(RealPath(Folder));
    return Name.empty() ? Folder : Name;
}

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
                              ? Document.Font().AddEmbeddedFont(OpenEmbeddedFace(S.FontType))
                              : Document.Font().AddFont(S.FontType);
        State.Fallback = std::make_unique<TFallbackFonts>(S.FontType, Document);
        if (!S.HeaderFromFileName) {
            State.HeaderText =
                FontTextFromAnsi(S.HeaderText, FontCharset(S.FontType), State.Fallback.get());
            State.HeaderAnsi = S.HeaderText;
        }
    }
    Page->UseFont(State.FontEntry);
    Page->Canvas().Font().Size = S.FontSize;
    if (First)
        SetUpTextArea(State, *Page);
    return Page;
}

int ConversionJobs = 0;

int ProcessorCount()
{
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? static_cast<int>(n) : 1;
}

TProgressView::TProgressView() : Previous_(CurrentView)
{
    CurrentView = this;
}

TProgressView::~TProgressView()
{
    if (CurrentView == this)
        CurrentView = Previous_;
}

TProgressView* ProgressView() { return CurrentView; }

void UpdateProgress(int Min, int Max, int Position)
{
    if (CurrentView)
        CurrentView->UpdateProgress(Min, Max, Position);
}

bool ConvertFiles(const TStringList& Files, std::string OutputName,
                  const std::string& SettingsFile, const TReadOptions& Read)
{
    return ConvertFiles(Files, std::move(OutputName), ProfileFile::Snapshot(SettingsFile), Read);
}

bool ConvertFiles(const TStringList& Files, std::string OutputName, const ProfileFile& Settings,
                  const TReadOptions& Read)
{
    if (Files.empty())
        return false;
    if (OutputName.empty())
        OutputName = ChangeFileExt(Files.front(), ".pdf");
    const bool Stream = OutputName == kStandardStream || TOutputFile::IsStreamName(OutputName);
    if (!Stream)
        CheckOutput(OutputName);
    // Opened before any work, so that a name that cannot be written fails
    // at once; nothing of it is visible until the document is complete.
    const std::string OutputShown = OutputName == kStandardStream ? kStandardOutputName : OutputName;
    const std::unique_ptr<TOutputFile> Output = TellingOutOfMemory(OutputShown, [&] {
        if (OutputName == kStandardStream)
            return TOutputFile::OnDescriptor(STDOUT_FILENO, kStandardOutputName);
        if (Stream)
            return TOutputFile::OnStreamName(OutputName);
        return std::make_unique<TOutputFile>(OutputName, Read.ReplaceOutput);
    });
    // A stream's temporary data goes where temporary data belongs, not into
    // the current folder.
    const std::string TempFolder = Output->IsDescriptor() ? ScratchFolder() : FolderOf(Output->Target());

    // Cleared before the view is shown, which may request one; a signal that
    // came before is not forgotten.
    CancelRequested = SignalReceived();
    TProgressSession Progress;
    TConversionState State;
    TellingOutOfMemory(OutputShown,
                       [&] { CreateDocument(State, Settings, TempFolder); });
    State.FormFeed = Read.FormFeed;
    State.Roots = Read.Roots;
    State.NestOutline = Read.NestOutline;
    // A cancel is seen until the output is in place: reading, wrapping,
    // compressing and saving all stop at their check points with EAbort.
    bool Converted = false;
    try {
        if (State.Settings.MakeContents)
            TellingOutOfMemory(OutputShown, [&] { ReserveContentsPages(State, Files); });
        Converted = ConvertEveryFile(State, Files, Read);
        if (Converted && State.Settings.MakeContents)
            TellingOutOfMemory(OutputShown, [&] { WriteContents(State, Files); });
        if (Converted) {
            TellingOutOfMemory(OutputShown, [&] { EndDocumentFields(State); });
            Progress.SetCaption(Tr(kCaptionJoining));
            TellingOutOfMemory(OutputShown, [&] { State.Document->SaveToFile(*Output); });
        }
    } catch (const EAbort&) {
        Converted = false;
        if (Output->PartlyWritten() && Read.Incomplete)
            Read.Incomplete(OutputShown);
    }
    State.Document->Close();
    if (Converted && !Output->CloseError().empty() && Read.Warning)
        Read.Warning(Output->CloseError());
    return Converted;
}

void CollectFolderFiles(const std::string& Folder, TStringList& List)
{
    std::string Base = Folder;
    if (Base.empty() || Base.back() != '/')
        Base += '/';
    for (const std::string& Name : ListFolderFiles(Base))
        List.push_back(Base + Name);
}

std::string ExtractFileName(std::string_view Path)
{
    const size_t Slash = Path.rfind('/');
    return std::string(Slash == std::string_view::npos ? Path : Path.substr(Slash + 1));
}

namespace {
// Position of the dot that starts the extension of the name part, or npos.
size_t ExtensionDot(std::string_view Path)
{
    const size_t Slash = Path.rfind('/');
    const size_t NameStart = Slash == std::string_view::npos ? 0 : Slash + 1;
    const size_t Dot = Path.rfind('.');
    if (Dot == std::string_view::npos || Dot <= NameStart)
        return std::string_view::npos;
    return Dot;
}
} // namespace

std::string ExtractFileExt(std::string_view Path)
{
    const size_t Dot = ExtensionDot(Path);
    return Dot == std::string_view::npos ? std::string() : std::string(Path.substr(Dot));
}

std::string ChangeFileExt(std::string_view Path, std::string_view Ext)
{
    const size_t Dot = ExtensionDot(Path);
    std::string Result(Dot == std::string_view::npos ? Path : Path.substr(0, Dot));
    Result.append(Ext);
    return Result;
}
