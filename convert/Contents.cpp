// The contents page: one line per file with the number of its first page,
// each line a link to that page.
#include "convert/Contents.h"

#include "convert/ConversionState.h"
#include "convert/ConvertFiles.h"
#include "convert/DecoratePage.h"
#include "convert/Outline.h"
#include "convert/PageLayout.h"
#include "convert/ReadText.h"

#include "platform/CodePage.h"
#include "platform/Messages.h"

#include <algorithm>
#include <cmath>

namespace {

// Lines before the first file's: the title and a blank line.
constexpr int kHeadLines = 2;

// Lines the text area holds: as many as the body text places on a page.
int LinesPerPage(const TConversionState& State)
{
    const double Size = State.Settings.FontSize;
    int Lines = 1;
    while (Size * (Lines + 1) < State.TextAreaHeight)
        ++Lines;
    return Lines;
}

// The title in the language of the messages, whatever the font: in the
// font's bytes (a character its code page lacks escaped for the fallback
// fonts), and as ANSI for the header fields and the outline.
std::string ContentsTitle(const TConversionState& State)
{
    return FontTextFromNative(Tr("Contents"), FontCharset(State.Settings.FontType),
                              State.Fallback.get());
}

std::string ContentsTitleAnsi()
{
    return AnsiFromNative(Tr("Contents"));
}

// How a file is named on the contents page: with its root folder's name
// and the path below it, or as given.
std::string EntryName(const TConversionState& State, const std::string& File)
{
    std::string Root;
    const std::string Relative = RelativeInputPath(File, State.Roots, &Root);
    const std::string Name = Root.empty() ? Relative : FolderCaption(Root) + "/" + Relative;
    return FontTextFromNative(Name, FontCharset(State.Settings.FontType), State.Fallback.get());
}

// Name (the font's bytes), cut at its start ("...") until it is no wider
// than Width; a two-byte or escaped character is never split.
std::string FitName(const TMeasureFont& Font, bool Cp932, const std::string& Name, int Width)
{
    if (TextWidth(Font, Name) <= Width)
        return Name;
    for (size_t Start = 0; Start < Name.size();) {
        const auto B = static_cast<unsigned char>(Name[Start]);
        if (Font.Fallback && B == Font.Fallback->Escape && Start + 1 < Name.size())
            Start += FallbackSequenceLength(static_cast<unsigned char>(Name[Start + 1]));
        else
            Start += Cp932 && IsLeadByte(B) ? 2 : 1;
        const std::string Cut = "..." + Name.substr(std::min(Start, Name.size()));
        if (TextWidth(Font, Cut) <= Width)
            return Cut;
    }
    return "...";
}

// One line, in the column's width: the name at the left, the page number at
// the right, dots between; the whole line links to the page.
void WriteEntry(TConversionState& State, TPDFPage& Page, int Column, int Row,
                const std::string& Name, const TConversionState::TFileStart& Start)
{
    TPDFCanvas& Canvas = Page.Canvas();
    TMeasureFont Font = State.MeasureFont;
    Font.Fallback = State.Fallback.get();
    const double Size = State.Settings.FontSize;
    const int X = State.LeftMargin + Column * State.ColumnStep;
    const double Y = State.TopMargin + Size * Row;
    const int Width = State.TextAreaWidth;
    const std::string Number = IntToStr(Start.PageNumber);
    const int NumberWidth = TextWidth(Font, Number);
    const int Gap = TextWidth(Font, "  ");
    const std::string Shown = FitName(Font, FontCharset(State.Settings.FontType) == fcCp932, Name,
                                      Width - NumberWidth - Gap);
    State.Fallback->TextOut(Page, X, Y, Shown, State.FontEntry);
    const int NumberX = X + Width - NumberWidth;
    Canvas.TextOut(NumberX, Y, Number, State.FontEntry);

    const int DotsX = X + TextWidth(Font, Shown) + Gap / 2;
    std::string Dots;
    while (TextWidth(Font, Dots + ".") <= NumberX - Gap / 2 - DotsX)
        Dots += '.';
    if (!Dots.empty())
        Canvas.TextOut(DotsX, Y, Dots, State.FontEntry);
    // The link's rectangle in whole points round the line.
    const auto Top = static_cast<int32_t>(std::floor(Y));
    State.Document->Annotation().AddLink(
        &Page, {X, Top, Width, static_cast<int32_t>(std::ceil(Y + Size)) - Top}, Start.Page, 0);
}

} // namespace

std::vector<TPDFPage*> ReserveContentsPages(TConversionState& State,
                                            const std::vector<std::string>& Files)
{
    std::vector<TPDFPage*> ContentsPages;
    // The header and the templates name the contents by its title.
    const std::string SavedHeader = State.HeaderText, SavedAnsi = State.HeaderAnsi;
    const std::string Title = ContentsTitleAnsi();
    if (State.Settings.HeaderFromFileName)
        State.HeaderAnsi = Title;
    State.FileValues.FileName = State.FileValues.Path = State.FileValues.RelPath = Title;
    State.FileValues.Title = State.Settings.Title;
    const auto Lines = static_cast<int64_t>(Files.size()) + kHeadLines;
    do {
        if (State.Page)
            State.Page->Finish();
        State.Page = AddFreshPage(State);
        if (State.Settings.HeaderFromFileName) // once the fallback fonts are there
            State.HeaderText = ContentsTitle(State);
        DecoratePage(State, *State.Page);
        ++State.PageNumber;
        ++State.PagesInFile;
        ContentsPages.push_back(State.Page);
    } while (static_cast<int64_t>(ContentsPages.size()) * LinesPerPage(State) *
                 State.Columns <
             Lines);
    State.HeaderText = SavedHeader;
    State.HeaderAnsi = SavedAnsi;
    State.FirstPageIndex = 0;
    EndFileFields(State); // the page counts they wait for are known
    State.PagesInFile = 0;
    if (State.Settings.MakeOutline)
        State.Document->OutLine().AddRoot(ContentsTitleAnsi(), ContentsPages.front(), 0, "",
                                          false, false, 0);
    return ContentsPages;
}

void WriteContents(TConversionState& State, const std::vector<TPDFPage*>& ContentsPages,
                   const std::vector<std::string>& Files)
{
    // The lines run down each column of a page in turn, as the text does.
    const int PerColumn = LinesPerPage(State);
    const int64_t PerPage = static_cast<int64_t>(PerColumn) * State.Columns;
    State.Page->Finish(); // the last page of the last file
    State.Fallback->TextOut(*ContentsPages.front(), State.LeftMargin, State.TopMargin,
                            ContentsTitle(State), State.FontEntry);
    for (size_t I = 0; I < Files.size() && I < State.FileStarts.size(); ++I) {
        const int64_t Line = static_cast<int64_t>(I) + kHeadLines;
        TPDFPage& Page = *ContentsPages.at(static_cast<size_t>(Line / PerPage));
        const auto OnPage = static_cast<int>(Line % PerPage);
        WriteEntry(State, Page, OnPage / PerColumn, OnPage % PerColumn, EntryName(State, Files[I]),
                   State.FileStarts[I]);
    }
    for (TPDFPage* Page : ContentsPages)
        Page->Finish();
}
