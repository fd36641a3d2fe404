#include "highlight/Highlight.h"

#include "highlight/HighlightLines.h"
#include "highlight/HighlightMemo.h"

#include "platform/CodePage.h"
#include "platform/Exceptions.h"
#include "platform/Messages.h"

#include <srchilite/formatter.h>
#include <srchilite/formattermanager.h>
#include <srchilite/formatterparams.h>
#include <srchilite/instances.h>
#include <srchilite/langdefmanager.h>
#include <srchilite/langmap.h>
#include <srchilite/languageinfer.h>
#include <srchilite/sourcehighlighter.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

namespace {

constexpr TColor Rgb(int R, int G, int B)
{
    return static_cast<TColor>(R) | static_cast<TColor>(G) << 8 | static_cast<TColor>(B) << 16;
}

constexpr TTextStyle kPlain{};
constexpr TTextStyle kBold{0, true, false, false};
constexpr TTextStyle kItalic{0, false, true, false};
constexpr TTextStyle kBoldItalic{0, true, true, false};

constexpr TTextStyle Colour(TColor Color, bool Bold = false, bool Italic = false)
{
    return {Color, Bold, Italic, false};
}

// Longer lines (minified code, data in one line) are printed plain: the time
// source-highlight's rules take grows with the square of a word's length,
// up to a second a line before Boost gives up on the match.
constexpr size_t kLongestHighlightedLine = 4096;

// The style of each element that source-highlight names, in both styles.
// Black and white marks only with the font's forms; the colours are dark
// enough to read on white paper and keep the same forms, so that a colour
// page printed in gray still shows keywords and comments.
struct TElementStyle {
    const char* Element;
    TTextStyle Mono, Colour;
};
constexpr TColor kBlue = Rgb(0, 0, 160), kTeal = Rgb(0, 95, 125), kPurple = Rgb(125, 0, 135);
constexpr TColor kGreen = Rgb(0, 110, 0), kRed = Rgb(165, 0, 0), kBrown = Rgb(150, 75, 0);
const TElementStyle kElementStyles[] = {
    {"keyword", kBold, Colour(kBlue, true)},
    {"type", kBold, Colour(kTeal, true)},
    {"classname", kBold, Colour(kTeal, true)},
    {"usertype", kBold, Colour(kTeal, true)},
    {"preproc", kBold, Colour(kPurple, true)},
    {"label", kBold, Colour(kPurple, true)},
    {"comment", kItalic, Colour(kGreen, false, true)},
    {"todo", kBoldItalic, Colour(kGreen, true, true)},
    {"string", kPlain, Colour(kRed)},
    {"regexp", kPlain, Colour(kRed)},
    {"specialchar", kPlain, Colour(kBrown)},
    {"number", kPlain, Colour(kBrown)},
};

std::string Lower(std::string_view Text)
{
    std::string Result(Text);
    for (char& C : Result)
        C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
    return Result;
}

bool IsAuto(std::string_view Choice)
{
    return Choice.empty() || Choice == "auto";
}

// The language an Emacs ("-*- mode: python -*-", "-*- python -*-") or Vim
// ("vim: set ft=python :", "vi: filetype=sh") mode line in Start names.
std::string ModeLineLanguage(std::string_view Start)
{
    auto Word = [](std::string_view Text, size_t At) {
        size_t End = At;
        while (End < Text.size()
               && (std::isalnum(static_cast<unsigned char>(Text[End])) || Text[End] == '+'
                   || Text[End] == '-' || Text[End] == '_'))
            ++End;
        return std::string(Text.substr(At, End - At));
    };
    if (const size_t Open = Start.find("-*-"); Open != std::string_view::npos) {
        std::string_view Inside = Start.substr(Open + 3);
        Inside = Inside.substr(0, Inside.find("-*-"));
        size_t At = Inside.find("mode:");
        At = At == std::string_view::npos ? 0 : At + 5;
        while (At < Inside.size() && Inside[At] == ' ')
            ++At;
        if (std::string Mode = Word(Inside, At); !Mode.empty())
            return Mode;
    }
    for (const std::string_view Mark : {"vim:", "vi:", "ex:"}) {
        const size_t Found = Start.find(Mark);
        if (Found == std::string_view::npos)
            continue;
        const std::string_view Rest = Start.substr(Found, Start.find('\n', Found) - Found);
        for (const std::string_view Key : {"filetype=", "ft=", "syntax=", "syn="})
            if (const size_t K = Rest.find(Key); K != std::string_view::npos)
                return Word(Rest, K + Key.size());
    }
    return {};
}

// The definition file, or empty for the one of plain text.
std::string Plain(std::string LangFile)
{
    return LangFile == "nohilite.lang" ? std::string() : LangFile;
}

// The definition file of a language name, or empty; a version after the
// name counts as the name ("python3", "perl5.36").
std::string LangFileOf(srchilite::LangMap& Map, std::string_view Language)
{
    if (Language.empty())
        return {};
    const std::string Name = Lower(Language);
    std::string LangFile = Map.getMappedFileName(Name);
    const size_t Version = Name.find_last_not_of("0123456789.");
    if (LangFile.empty() && Version != std::string::npos && Version + 1 < Name.size())
        LangFile = Map.getMappedFileName(Name.substr(0, Version + 1));
    return Plain(LangFile);
}

// The lines highlighted so far in this process, in every language. One
// conversion highlights at a time (as source-highlight's own caches ask).
THighlightedLines& HighlightedLines()
{
    static THighlightedLines Lines;
    return Lines;
}

// source-highlight's definitions, read once per language and shared.
srchilite::HighlightStatePtr HighlightState(const std::string& LangFile)
{
    static std::map<std::string, srchilite::HighlightStatePtr> Cache;
    auto It = Cache.find(LangFile);
    if (It == Cache.end()) {
        It = Cache.emplace(LangFile, srchilite::Instances::getLangDefManager()->getHighlightState(
                                         LangFile))
                 .first;
        HighlightedLines().AddStates(RememberMatches(It->second));
    }
    return It->second;
}

class THighlighter;

// Hands every piece of a line that source-highlight formats to the
// highlighter, with the style of its element.
class TElementFormatter : public srchilite::Formatter {
public:
    TElementFormatter(THighlighter& Owner, const TTextStyle& Style) : Owner_(Owner), Style_(Style) {}
    void format(const std::string& Text, const srchilite::FormatterParams* Params) override;

private:
    THighlighter& Owner_;
    TTextStyle Style_;
};

class THighlighter : public TLineStyler {
public:
    THighlighter(const srchilite::HighlightStatePtr& State, THighlightStyle Style,
                 TFontCharset Charset, int Escape)
        : Formatters_(srchilite::FormatterPtr(new TElementFormatter(*this, kPlain))),
          Highlighter_(State), Charset_(Charset), Escape_(Escape)
    {
        for (const TElementStyle& E : kElementStyles)
            Formatters_.addFormatter(E.Element, srchilite::FormatterPtr(new TElementFormatter(
                                                    *this, Style == hsMono ? E.Mono : E.Colour)));
        Highlighter_.setFormatterManager(&Formatters_);
        Highlighter_.setOptimize(true);
        Context_ = {static_cast<char>(Style), static_cast<char>(Charset)};
        Context_.append(reinterpret_cast<const char*>(&Escape), sizeof Escape);
    }

    // A line begun in a state seen before with the same text is styled as
    // then and leaves the same state.
    void Style(std::string_view Line, std::string& Text, TStyleRuns& Runs) override
    {
        Text.assign(Line);
        THighlightedLines& Lines = HighlightedLines();
        const bool Keep = Lines.MakeKey(Highlighter_.getCurrentState().get(),
                                        *Highlighter_.getStateStack(), Context_, Line, Key_);
        if (const THighlightedLines::TLine* Seen = Keep ? Lines.Find(Key_) : nullptr) {
            Runs = Seen->Runs;
            Highlighter_.setCurrentState(Seen->State);
            THighlightedLines::SetItems(*Highlighter_.getStateStack(), Seen->Stack);
            return;
        }
        Highlight(Line, Runs);
        if (Keep)
            Lines.Add(Key_, {Runs, Highlighter_.getCurrentState(),
                             THighlightedLines::Items(*Highlighter_.getStateStack())});
    }

    // The next Length bytes of the line are in Style: source-highlight
    // formats every byte of a line once, in order.
    void Add(size_t Length, const TTextStyle& Style)
    {
        if (!Runs_ || Length == 0)
            return;
        if (Runs_->empty() || Runs_->back().Style != Style)
            Runs_->push_back({Offset_, Style});
        Offset_ += Length;
    }

private:
    void Highlight(std::string_view Line, TStyleRuns& Runs)
    {
        Runs.clear();
        if (Line.size() <= kLongestHighlightedLine) {
            MaskCharacters(Line);
            Runs_ = &Runs;
            Offset_ = 0;
            ForgetMatches(Masked_);
            StartLineBudget(Masked_.size());
            if (!HighlightMasked())
                Runs.clear();
            Runs_ = nullptr;
        }
        while (!Runs.empty() && Runs.back().Start >= Line.size())
            Runs.pop_back();
        SnapToCharacters(Line, Runs);
        if (Runs.empty())
            Runs.push_back({0, kPlain});
    }

    // Highlights Masked_. A line the regular expressions give up on (Boost
    // stops a match that would take too long or too deep a stack, as on a
    // word of several kilobytes) is printed plain, and the next line starts
    // in the state this one started in.
    bool HighlightMasked()
    {
        const srchilite::HighlightStatePtr State = Highlighter_.getCurrentState();
        const auto Stack = THighlightedLines::Items(*Highlighter_.getStateStack());
        try {
            Highlighter_.highlightParagraph(Masked_);
            return true;
        } catch (const std::runtime_error&) {
            Highlighter_.setCurrentState(State);
            THighlightedLines::SetItems(*Highlighter_.getStateStack(), Stack);
            return false;
        }
    }

    // Bytes of the character at Line[I].
    size_t CharacterLength(std::string_view Line, size_t I) const
    {
        const auto Byte = static_cast<unsigned char>(Line[I]);
        if (Byte == Escape_ && I + 1 < Line.size())
            return std::min(FallbackSequenceLength(static_cast<unsigned char>(Line[I + 1])),
                            Line.size() - I);
        if (Charset_ == fcCp932 && IsLeadByte(Byte) && I + 1 < Line.size())
            return 2;
        return 1;
    }

    // The line as source-highlight sees it: every byte of a character of
    // more than one byte becomes a letter, so that the trail byte of a
    // Shift-JIS character (a backslash, a quote) never ends a string.
    void MaskCharacters(std::string_view Line)
    {
        Masked_.assign(Line);
        for (size_t I = 0; I < Line.size();) {
            const size_t Length = CharacterLength(Line, I);
            if (Length > 1)
                std::fill_n(Masked_.begin() + static_cast<std::ptrdiff_t>(I), Length, 'z');
            I += Length;
        }
    }

    // Moves a style change inside a character to the character's start.
    void SnapToCharacters(std::string_view Line, TStyleRuns& Runs) const
    {
        if (Runs.size() < 2 || Masked_ == Line)
            return;
        size_t Start = 0, Next = 0; // the character at or before a run's start, the one after
        TStyleRuns Snapped;
        for (TStyleRun Run : Runs) {
            while (Next <= Run.Start && Next < Line.size()) {
                Start = Next;
                Next += CharacterLength(Line, Next);
            }
            Run.Start = std::min(Run.Start, Start);
            if (!Snapped.empty() && Snapped.back().Start == Run.Start)
                Snapped.back() = Run;
            else
                Snapped.push_back(Run);
        }
        Runs.swap(Snapped);
    }

    srchilite::FormatterManager Formatters_;
    srchilite::SourceHighlighter Highlighter_;
    TFontCharset Charset_;
    int Escape_;
    std::string Masked_;
    std::string Context_, Key_;
    TStyleRuns* Runs_ = nullptr;
    size_t Offset_ = 0;
};

void TElementFormatter::format(const std::string& Text, const srchilite::FormatterParams* Params)
{
    (void)Params; // its start is not the piece's own once pieces are joined
    Owner_.Add(Text.size(), Style_);
}

} // namespace

std::string HighlightLanguage(std::string_view Choice, const std::string& Path,
                              std::string_view Start)
{
    try {
        srchilite::LangMap& Map = *srchilite::Instances::getLangMap();
        Map.open();
        if (!IsAuto(Lower(Choice)))
            return LangFileOf(Map, Choice);
        // A shebang names the interpreter outright, which an extension that
        // two languages share cannot (".pl": Perl and Prolog); then the
        // name, a mode line and what else the first line tells.
        const std::string FirstLine(Start.substr(0, Start.find('\n')));
        const auto FromFirstLine = [&] {
            std::istringstream First{FirstLine};
            return LangFileOf(Map, srchilite::LanguageInfer().infer(First));
        };
        const bool Shebang = FirstLine.starts_with("#!");
        std::string LangFile = Shebang ? FromFirstLine() : std::string();
        if (LangFile.empty() && !Path.empty())
            LangFile = Plain(Map.getMappedFileNameFromFileName(Path));
        if (LangFile.empty())
            LangFile = LangFileOf(Map, ModeLineLanguage(Start));
        if (LangFile.empty() && !Shebang)
            LangFile = FromFirstLine();
        return LangFile;
    } catch (const std::exception&) {
        return {}; // no definitions installed: nothing is highlighted
    }
}

bool IsHighlightChoice(std::string_view Value)
{
    const std::string Name = Lower(Value);
    return Name == "off" || Name == "auto" || !HighlightLanguage(Name, "", "").empty();
}

std::vector<std::string> HighlightLanguageNames()
{
    std::vector<std::string> Names;
    try {
        srchilite::LangMap& Map = *srchilite::Instances::getLangMap();
        Map.open();
        for (const std::string& Name : Map.getLangNames())
            Names.push_back(Lower(Name));
    } catch (const std::exception&) {
        return {};
    }
    std::sort(Names.begin(), Names.end());
    Names.erase(std::unique(Names.begin(), Names.end()), Names.end());
    return Names;
}

std::vector<std::string> HighlightLanguageChoices()
{
    // lang.map names each definition under several aliases ("cc", "c++",
    // "cxx" for cpp.lang): one name per definition, its file's own where it
    // has one, else its shortest.
    std::map<std::string, std::string> ByFile;
    try {
        srchilite::LangMap& Map = *srchilite::Instances::getLangMap();
        Map.open();
        for (const std::string& Alias : Map.getLangNames()) {
            const std::string Name = Lower(Alias);
            const std::string File = Map.getMappedFileName(Alias);
            const std::string Stem = File.substr(0, File.rfind('.'));
            std::string& Chosen = ByFile[File];
            if (Chosen.empty() || Name == Stem ||
                (Chosen != Stem && Name.size() < Chosen.size()))
                Chosen = Name;
        }
    } catch (const std::exception&) {
        return {};
    }
    std::vector<std::string> Names;
    for (const auto& [File, Name] : ByFile)
        Names.push_back(Name);
    std::sort(Names.begin(), Names.end());
    Names.erase(std::unique(Names.begin(), Names.end()), Names.end());
    return Names;
}

std::unique_ptr<TLineStyler> MakeHighlighter(const std::string& LangFile, THighlightStyle Style,
                                             TFontCharset Charset, int Escape)
{
    try {
        return std::make_unique<THighlighter>(HighlightState(LangFile), Style, Charset, Escape);
    } catch (const std::exception& Error) {
        throw Exception(Tr("source-highlight: %1: %2", LangFile, Error.what()));
    }
}
