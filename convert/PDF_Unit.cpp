// The conversion driver: turns an ordered list of text files into one PDF.
#include "convert/ConversionState.h"

#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/FolderList.h"

#include <cstring>

namespace {

TProgressView* CurrentView = nullptr;

// Fixed texts of the document and the conversion.
constexpr const char* kSoftWare = "PDF Vellumark - Text Edition v1.00";
constexpr const char* kTempName = "~qorva.tmp";
constexpr const char* kOutputInUse = "このファイルは使用中です。別名で保存してください。";

// Shows the progress view for the life of one conversion and restores it
// however the conversion ends.
class TProgressSession {
public:
    explicit TProgressSession(TProgressView* View) : View_(View)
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
            View_->SetCaption(kCaptionCreating);
        } catch (...) {
            // A front end that fails to hide its view must not replace the
            // conversion's own result or error.
        }
    }
    void SetCaption(const char* Caption)
    {
        if (View_)
            View_->SetCaption(Caption);
    }
    TProgressSession(const TProgressSession&) = delete;
    TProgressSession& operator=(const TProgressSession&) = delete;

private:
    TProgressView* View_;
};

// Sets up measuring and the text area from the first page of the document.
void SetUpTextArea(TConversionState& State, const TPDFPage& Page)
{
    const TConvertSettings& S = State.Settings;
    AssignMeasureFont(S.FontType, State.MeasureFont);
    State.MeasureFont.Height = -S.FontSize;

    State.LeftMargin = State.TopMargin = State.RightMargin = State.BottomMargin = 18;
    State.TextAreaWidth = Page.Width() - 36;
    State.TextAreaHeight = Page.Height() - 36;
    if (S.DrawFrame || S.DrawRule) {
        State.FrameRect = TPDFRect{18, 18, State.TextAreaWidth, State.TextAreaHeight};
        State.LeftMargin = State.TopMargin = State.RightMargin = State.BottomMargin = 23;
        State.TextAreaWidth = Page.Width() - 46;
        State.TextAreaHeight = Page.Height() - 46;
    }
}

// Writes one segment on the current page and begins the next page as soon
// as a further line would no longer fit.
void PlaceSegment(TConversionState& State, std::string_view Segment)
{
    TPDFCanvas& Canvas = State.Page->Canvas();
    const int Size = Canvas.Font().Size;
    Canvas.TextOut(State.LeftMargin, State.TopMargin + Size * State.LineOnPage, Segment,
                   State.FontEntry);
    ++State.LineOnPage;
    if (static_cast<int64_t>(Size) * (State.LineOnPage + 1) >= State.TextAreaHeight) {
        State.Page = NextPage(State, *State.Page);
        State.LineOnPage = 0;
    }
}

// Places one source line (numbered already), wrapped when it is too wide.
void PlaceLine(TConversionState& State, std::string_view Line, std::string_view Prefix)
{
    if (TextWidth(State.MeasureFont, Line) <= State.TextAreaWidth) {
        PlaceSegment(State, Line);
        return;
    }
    State.Wrapped.clear();
    WrapLine(Line, State.Wrapped, State.MeasureFont, State.TextAreaWidth, Prefix);
    for (const std::string& Segment : State.Wrapped)
        PlaceSegment(State, Segment);
}

} // namespace

volatile std::sig_atomic_t CancelRequested = 0;

void SetProgressView(TProgressView* View) { CurrentView = View; }

TProgressView* ProgressView() { return CurrentView; }

void UpdateProgress(int Min, int Max, int Position)
{
    if (CurrentView)
        CurrentView->UpdateProgress(Min, Max, Position);
}

bool ConvertFiles(const TStringList& Files, std::string OutputName,
                  const std::string& SettingsFile)
{
    if (Files.empty())
        return false;
    if (OutputName.empty())
        OutputName = ChangeFileExt(Files.front(), ".pdf");

    try {
        CheckOutputWritable(OutputName);
    } catch (const std::exception&) {
        throw Exception(OutputName + "\n" + kOutputInUse);
    }

    bool Result = true;
    TProgressSession Progress(CurrentView);
    CancelRequested = 0;

    TConversionState State;
    State.Settings = ReadConvertSettings(SettingsFile);
    const TConvertSettings& S = State.Settings;
    State.HeaderText = S.HeaderText;

    // The document deletes its temporary file when it is destroyed, so an
    // exception or a cancel leaves nothing behind.
    State.Document = std::make_unique<TPDFVellumark>(kTempName);
    TPDFVellumark& Document = *State.Document;
    Document.Page().CompressType = S.Compress ? pdfDefault : pdfNone;
    Document.PageMode = S.PageMode;
    Document.OpenAction = S.OpenAction;
    Document.PageLayout = S.PageLayout;
    Document.ViewerPreferences().SetPreferences(S.HideToolbar, S.HideMenubar, S.HideWindowUI,
                                                S.FitWindow, S.CenterWindow, S.BindingRight);
    if (S.FullScreen)
        Document.PageMode = pmFullScreen;
    Document.Info().SetInfo(kSoftWare, S.Author, S.Title, S.Subject, S.Keywords);

    const size_t FileCount = Files.size();
    std::string Text;
    std::vector<std::string_view> Lines;
    std::string Expanded;
    std::string Numbered;
    std::string Prefix;

    for (size_t I = 0; I < FileCount && Result; ++I) {
        if (CancelRequested) {
            Result = false;
            break;
        }
        if (FileCount > 1)
            UpdateProgress(0, 100, MulDiv(static_cast<int64_t>(I), 100, FileCount - 1));

        const std::string& Path = Files[I];
        if (S.HeaderFromFileName)
            State.HeaderText = AnsiFromNative(Path);

        State.LineOnPage = 0;
        State.Page = Document.Page().AddPage(S.PaperSize, S.Landscape);
        if (I == 0)
            State.FontEntry = Document.Font().AddFont(S.FontType);
        State.Page->UseFont(State.FontEntry);
        State.Page->Canvas().Font().Size = S.FontSize;
        if (I == 0)
            SetUpTextArea(State, *State.Page);

        DecoratePage(State, *State.Page);
        if (S.MakeOutline)
            State.FileNode = Document.OutLine().AddRoot(AnsiFromNative(ExtractFileName(Path)),
                                                        State.Page, 0, "", false, false, 0);
        ++State.PageNumber;
        ++State.PagesInFile;
        State.FirstPageIndex = Document.Page().Count() - 1;

        // Lines are views into the text as read; a line with tabs is
        // expanded into a buffer of its own when it is placed.
        Text = ReadWholeFile(Path);
        SplitLines(TextBeforeZeroByte(Text), Lines);

        Prefix.clear();
        if (S.PrintLineNumbers) {
            State.NumberDigits = DecimalDigits(static_cast<int64_t>(Lines.size()));
            State.NumberPad.assign(static_cast<size_t>(State.NumberDigits), ' ');
            Prefix = State.NumberPad + ": ";
        }

        const size_t Last = Lines.empty() ? 0 : Lines.size() - 1;
        for (size_t J = 0; J < Lines.size(); ++J) {
            if (FileCount == 1 && J % 1000 == 0) {
                if (CancelRequested) {
                    Result = false;
                    break;
                }
                UpdateProgress(0, 100, Last == 0 ? 0 : MulDiv(static_cast<int64_t>(J), 100, Last));
            }
            std::string_view Line = Lines[J];
            if (std::memchr(Line.data(), '\t', Line.size())) {
                ExpandTabs(Line, S.TabWidth, Expanded);
                Line = Expanded;
            }
            if (S.PrintLineNumbers) {
                FormatNumberedLine(static_cast<int64_t>(J) + 1, State.NumberDigits, Line, Numbered);
                PlaceLine(State, Numbered, Prefix);
            } else {
                PlaceLine(State, Line, Prefix);
            }
        }
        if (!Result)
            break;

        if (S.MakeOutline) {
            for (int K = 0; K < State.PagesInFile; ++K) {
                const std::string Label = IntToStr(K + 1) + "/" + IntToStr(State.PagesInFile);
                State.FileNode->AddChild(Label, Document.Page().GetPage(State.FirstPageIndex + K),
                                         0, "", false, false, 0);
            }
        }
        State.PagesInFile = 0;
    }

    if (Result) {
        Progress.SetCaption(kCaptionJoining);
        Document.SaveToFile(OutputName);
    }
    // Closing reports a temporary file that could not be deleted.
    Document.Close();
    return Result;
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
