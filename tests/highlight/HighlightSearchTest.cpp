// The faster highlighting finds what source-highlight's own searches find:
// the searches written out for PCRE2, the expressions told to skip the
// inside of words, and the wrapped rules as a whole, each set against
// source-highlight alone over the same lines in every language it has.
#include "highlight/HighlightMemo.h"
#include "highlight/HighlightSearch.h"
#include "highlight/HighlightStart.h"

#include <srchilite/formatter.h>
#include <srchilite/formattermanager.h>
#include <srchilite/highlighttoken.h>
#include <srchilite/langdefmanager.h>
#include <srchilite/langmap.h>
#include <srchilite/matchingparameters.h>
#include <srchilite/regexhighlightrule.h>
#include <srchilite/regexrulefactory.h>
#include <srchilite/settings.h>
#include <srchilite/sourcehighlighter.h>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>

namespace {

// Lines to search: this project's own sources (C++, shell, CMake, a C and a
// Python file) and lines made of pieces that the definitions treat
// specially: words, numbers, quotes and escapes, comment marks, tabs,
// carriage returns, form feeds, bytes above ASCII, and long words.
const std::vector<std::string>& Lines()
{
    static const std::vector<std::string> Result = [] {
        std::vector<std::string> All;
        for (const char* File : {"highlight/HighlightMemo.cpp", "highlight/Highlight.cpp",
                                 "scripts/install-deps.sh", "CMakeLists.txt",
                                 "tests/golden/highlight.c", "tests/golden/highlight.py"}) {
            std::ifstream In(std::string(QORVA_SOURCE_DIR) + "/" + File);
            for (std::string Line; std::getline(In, Line);)
                All.push_back(Line);
        }
        const char* const Pieces[] = {
            "int",  "x1",   "_y",   "foo",  "Bar9", "if",   "return", "struct", "done", "fi",
            "0x1F", "12",   "3.5e-2", "'",  "\"",   "\\",   "\\\"",   "/*",     "*/",   "//",
            "#",    "##",   "<",    ">",    "(",    ")",    "()",     "{",      "}",    "=",
            "==",   ":",    "-",    "/",    "@",    "$",    "${a}",   "$(b)",   "%",    ".",
            " ",    " ",    "  ",   "\t",   "\r",   "\f",   "\xe3\x81\x82", "\xa0", "\x85",
            "http://a.b/c", "a@b.c", "TODO", "FIXME", "<a href=\"x\">", "-->", "<!--", "dnl",
            "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "x-y/z", "foo.bar", "a:", "$x", "\"\"\"", "end"};
        std::mt19937 Random(20261214);
        std::uniform_int_distribution<size_t> Piece(0, std::size(Pieces) - 1), Count(0, 14);
        for (int N = 0; N < 1500; ++N) {
            std::string Line;
            for (size_t K = Count(Random); K > 0; --K)
                Line += Pieces[Piece(Random)];
            All.push_back(Line);
        }
        return All;
    }();
    return Result;
}

// The language definition files that source-highlight's lang.map names.
std::set<std::string> LangFiles()
{
    srchilite::LangMap Map(srchilite::Settings::retrieveDataDir(), "lang.map");
    Map.open();
    std::set<std::string> Files;
    for (const std::string& Name : Map.getLangNames())
        Files.insert(Map.getFileName(Name));
    return Files;
}

// Every regular-expression rule of the states reachable from State, by its
// expression.
void CollectRules(const srchilite::HighlightStatePtr& State,
                  std::set<const srchilite::HighlightState*>& Seen,
                  std::map<std::string, srchilite::HighlightRulePtr>& Rules)
{
    if (!State || !Seen.insert(State.get()).second)
        return;
    for (const srchilite::HighlightRulePtr& Rule : State->getRuleList()) {
        if (dynamic_cast<const srchilite::RegexHighlightRule*>(Rule.get())
            && !Rule->getNeedsReferenceReplacement())
            Rules.emplace(Rule->toString(), Rule);
        CollectRules(Rule->getNextState(), Seen, Rules);
    }
}

// Start and end of the first match of Rule searching Text from its start.
std::pair<long, long> BoostSpan(srchilite::HighlightRule& Rule, const std::string& Text,
                                bool AtLineStart)
{
    srchilite::MatchingParameters Params;
    Params.beginningOfLine = AtLineStart;
    srchilite::HighlightToken Token;
    if (!Rule.tryToMatch(Text.begin(), Text.end(), Token, Params))
        return {-1, -1};
    return {static_cast<long>(Token.prefix.size()),
            static_cast<long>(Text.size() - Token.suffix.size())};
}

// The places a search of Line starts at: its start (as a line start and
// not), the second byte, the middle and the end.
std::vector<std::pair<size_t, bool>> Starts(const std::string& Line)
{
    return {{0, true}, {0, false}, {std::min<size_t>(1, Line.size()), false},
            {Line.size() / 2, false}, {Line.size(), false}};
}

TEST(HighlightSearch, WritesOutOnlyWhatItKnows)
{
    struct {
        const char* Pattern;
        bool Written;
    } const Cases[] = {
        {"\\<(?:if|else)\\>", true},
        {"(?:~|!|%|\\^|\\*|\\(|\\))", true},
        {"^[[:blank:]]*#(?:[[:blank:]]*include)", true},
        {"[]a-]+x{2,3}?$", true},
        {"(?<![[:alpha:]_])([[:alpha:]_][[:word:]]*)(?=\\s*\\()", true},
        {"(a)\\1", false},     // back-reference
        {"\\Aa", false},       // start of the text
        {"\\Ga", false},       // where the last match ended
        {"(?i)a", false},      // options
        {"\\Qa.b\\E", false},  // quoting
        {"(?<n>a)", false},    // named group
        {"a{,2}", false},      // a brace that is no repeat count
        {"\\x41", false},      // a character by number
        {"[[:alpha:]", false}, // unclosed bracket
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Pattern);
        EXPECT_EQ(TFastSearch::For(Case.Pattern) != nullptr, Case.Written)
            << TFastSearch::Translate(Case.Pattern, false);
    }
}

// Every rule of every language: the same first match (start and end) as
// Boost's from several starts of every line.
TEST(HighlightSearch, FindsWhereBoostFinds)
{
    std::map<std::string, srchilite::HighlightRulePtr> Rules;
    srchilite::RegexRuleFactory Factory;
    srchilite::LangDefManager Manager(&Factory);
    for (const std::string& File : LangFiles()) {
        std::set<const srchilite::HighlightState*> Seen;
        CollectRules(Manager.getHighlightState(File), Seen, Rules);
    }
    size_t Written = 0;
    for (const auto& [Pattern, Rule] : Rules) {
        const std::unique_ptr<TFastSearch> Fast = TFastSearch::For(Pattern);
        if (!Fast)
            continue;
        ++Written;
        for (const std::string& Line : Lines()) {
            // The bytes of the whole line, as the highlighter passes them.
            const TFastSearch::TByteSet Around = TFastSearch::BytesOf(Line);
            for (const auto& [From, AtLineStart] : Starts(Line)) {
                const std::string Text = Line.substr(From);
                size_t End = 0;
                const long At = Fast->Find(Text.data(), Text.size(), AtLineStart, &End,
                                           From % 2 ? &Around : nullptr);
                ASSERT_NE(At, TFastSearch::kUnknown) << Pattern;
                const std::pair<long, long> Span{At, At < 0 ? -1 : static_cast<long>(End)};
                ASSERT_EQ(Span, BoostSpan(*Rule, Text, AtLineStart))
                    << Pattern << "\nwritten out: " << TFastSearch::Translate(Pattern, AtLineStart)
                    << "\nline: " << Line << "\nfrom: " << From;
            }
        }
    }
    // Nearly all of them are written out (the few left keep Boost's search).
    EXPECT_GT(Written, Rules.size() * 9 / 10);
}

TEST(HighlightStart, SkipsWordInsidesOnlyWhereTheMatchStaysTheSame)
{
    struct {
        const char* Pattern;
        const char* Written; // "" where it is left as it is
    } const Cases[] = {
        {"(?:(?:[[:alpha:]]|_)[[:word:]]*(?=[[:blank:]]*\\())",
         "(?<![[:alpha:]_])(?:(?:[[:alpha:]]|_)[[:word:]]*(?=[[:blank:]]*\\())"},
        {"([[:alpha:]_](?:[^[:punct:][:space:]]|[_])*)((?:<.*>)?)(\\s+(?=x))",
         "(?<![[:alpha:]_])([[:alpha:]_](?:[^[:punct:][:space:]]|[_])*)((?:<.*>)?)(\\s+(?=x))"},
        {"(?:(?:[[:alpha:]]*[-/]+[[:alpha:]]+)+)",
         "(?<![[:alpha:]])(?:(?:[[:alpha:]]*[-/]+[[:alpha:]]+)+)"},
        {"(?:(?:[[:alpha:]]|_)[[:word:]]*x|y)", ""},          // an alternative to the word
        {"(?:(?:[[:alpha:]]|_)[[:word:]]*x)|y", ""},          // the same, outside
        {"(?:(?:[[:alpha:]]*[-/]+)?x)", ""},                  // the word may be left out
        {"([[:alpha:]_](?:[^[:punct:][:space:]]|[_])*)?x", ""}, // the same
        {"([[:alpha:]_](?:[^[:punct:][:space:]]|[_])*)=\\1", ""}, // it is referred to
        {"(?:(?:[[:alpha:]]|_)[[:word:]]*(?<=a)x)", ""},      // a look back
        {"(?:(?:[[:alpha:]]|_)[[:word:]]*\\Gx)", ""},
        {"[[:alpha:]]+", ""},                                 // not a known beginning
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Pattern);
        EXPECT_EQ(SkipWordInsides(Case.Pattern), Case.Written);
    }
    // Where it is applied, Boost finds the same match from every start.
    for (const auto& Case : Cases) {
        if (!*Case.Written)
            continue;
        srchilite::RegexHighlightRule Before("normal", Case.Pattern), After("normal", Case.Written);
        for (const std::string& Line : Lines())
            for (size_t From = 0; From <= Line.size(); From += 3) {
                const std::string Text = Line.substr(From);
                ASSERT_EQ(BoostSpan(Before, Text, false), BoostSpan(After, Text, false))
                    << Case.Pattern << "\nline: " << Line << "\nfrom: " << From;
            }
    }
}

// Writes what source-highlight formats as "element:text|", a line to a row.
class TRecorder : public srchilite::Formatter {
public:
    TRecorder(std::string& Out, std::string Element) : Out_(Out), Element_(std::move(Element)) {}
    void format(const std::string& Text, const srchilite::FormatterParams*) override
    {
        Out_ += Element_ + ":" + Text + "|";
    }

private:
    std::string& Out_;
    std::string Element_;
};

// What source-highlight makes of Lines, one row per line, from State.
std::vector<std::string> Highlighted(const srchilite::HighlightStatePtr& State)
{
    std::string Out;
    srchilite::FormatterManager Formatters(srchilite::FormatterPtr(new TRecorder(Out, "normal")));
    for (const char* Element : {"keyword", "type", "usertype", "classname", "preproc", "label",
                                "comment", "todo", "string", "regexp", "specialchar", "number",
                                "symbol", "function", "cbracket", "variable", "url", "code"})
        Formatters.addFormatter(Element, srchilite::FormatterPtr(new TRecorder(Out, Element)));
    srchilite::SourceHighlighter Highlighter(State);
    Highlighter.setFormatterManager(&Formatters);
    Highlighter.setOptimize(true);
    std::vector<std::string> Rows;
    for (const std::string& Line : Lines()) {
        Out.clear();
        ForgetMatches(Line);
        Highlighter.highlightParagraph(Line);
        Rows.push_back(Out);
    }
    return Rows;
}

// The wrapped rules (remembered matches, fast searches, skipped word
// insides, searches cut short by an earlier rule's nearer match) give every
// line of every language the same pieces and states as the rules alone.
TEST(HighlightMemo, HighlightsAsSourceHighlightAlone)
{
    for (const std::string& File : LangFiles()) {
        SCOPED_TRACE(File);
        srchilite::RegexRuleFactory Factory;
        srchilite::LangDefManager Alone(&Factory), Wrapped(&Factory);
        const std::vector<std::string> Expected = Highlighted(Alone.getHighlightState(File));
        const srchilite::HighlightStatePtr Fast = Wrapped.getHighlightState(File);
        RememberMatches(Fast);
        const std::vector<std::string> Actual = Highlighted(Fast);
        for (size_t I = 0; I < Expected.size(); ++I)
            ASSERT_EQ(Actual[I], Expected[I]) << "line " << I << ": " << Lines()[I];
    }
}

} // namespace
