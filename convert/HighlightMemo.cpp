#include "convert/HighlightMemo.h"

#include <srchilite/highlightrule.h>
#include <srchilite/highlighttoken.h>
#include <srchilite/matchingparameters.h>
#include <srchilite/regexhighlightrule.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace {

using TIterator = std::string::const_iterator;

// Counts the lines highlighted on this thread: what a rule remembers holds
// for the line it was counted on only.
thread_local uint64_t CurrentLine = 1;

// The bytes that source-highlight counts as spaces when it tells whether
// the text before a match is blank, asked of the library once.
const std::array<bool, 256>& SpaceBytes()
{
    static const std::array<bool, 256> Table = [] {
        std::array<bool, 256> Result{};
        srchilite::RegexHighlightRule Probe("normal", "x");
        srchilite::MatchingParameters Params;
        Params.beginningOfLine = false;
        for (int Byte = 1; Byte < 256; ++Byte) {
            const std::string Text{static_cast<char>(Byte), 'x'};
            srchilite::HighlightToken Token;
            Result[Byte] = Probe.tryToMatch(Text.begin(), Text.end(), Token, Params)
                           && Token.prefix.size() == 1 && Token.prefixOnlySpaces;
        }
        return Result;
    }();
    return Table;
}

// Whether a search that starts right after Byte sees the same at its start
// as a search that passed over that position: source-highlight starts each
// search as if the text began there, so word boundaries (\b \< \>) and ^
// look at no byte before it. That is the same where the byte before is
// neither a word byte (letters, digits, _, anything above ASCII whatever
// the locale) nor one that ends a line for ^.
bool StartsTheSame(unsigned char Byte)
{
    return !(std::isalnum(Byte) || Byte == '_' || Byte >= 0x80 || Byte == '\n' || Byte == '\r'
             || Byte == '\f' || Byte == '\v');
}

// Whether a regular expression can look before where its search starts
// (look-behind, \G, \A, \` and \K, which moves a match's start): a shorter
// search might then find what a longer one did not.
bool LooksBehind(const std::string& Pattern)
{
    for (const char* Mark : {"(?<", "\\G", "\\A", "\\`", "\\K"})
        if (Pattern.find(Mark) != std::string::npos)
            return true;
    return false;
}

// Whether a regular expression asserts something about the byte before a
// position: a word boundary (\b \B \< \>) or ^ (outside a bracket's
// negation).
bool LooksAtStart(const std::string& Pattern)
{
    for (size_t I = 0; I < Pattern.size(); ++I) {
        if (Pattern[I] == '\\') {
            if (++I < Pattern.size() && std::strchr("bB<>", Pattern[I]))
                return true;
        } else if (Pattern[I] == '^' && (I == 0 || Pattern[I - 1] != '[')) {
            return true;
        }
    }
    return false;
}

// Whether Token holds no match: source-highlight clears a token's match,
// not its prefix and suffix, before it asks the next rule; a rule that
// matches sets those and adds its match.
bool HoldsNoMatch(const srchilite::HighlightToken& Token)
{
    return Token.matched.empty() && Token.matchedSize == 0 && Token.matchedSubExps.empty();
}

// A rule that answers from its last search of the same line: that search,
// from From, found its first match at At (or none), so a search from a
// later start up to At finds the same match, provided the start looks the
// same to the expression (StartsTheSame).
class TRememberingRule : public srchilite::HighlightRule {
public:
    explicit TRememberingRule(srchilite::HighlightRulePtr Rule)
        : Rule_(std::move(Rule)), LooksAtStart_(LooksAtStart(Rule_->toString()))
    {
        for (const std::string& Element : Rule_->getElemList())
            addElem(Element);
        setNextState(Rule_->getNextState());
        setAdditionalInfo(Rule_->getAdditionalInfo());
        setExitLevel(Rule_->getExitLevel());
        setNested(Rule_->isNested());
        setNeedsReferenceReplacement(Rule_->getNeedsReferenceReplacement());
        setHasSubexpressions(Rule_->getHasSubexpressions());
    }

    bool tryToMatch(TIterator Start, TIterator End, srchilite::HighlightToken& Token,
                    const srchilite::MatchingParameters& Params) override
    {
        if (!HoldsNoMatch(Token))
            return Rule_->tryToMatch(Start, End, Token, Params);
        if (Remembers(Start, End, Params))
            return Answer(Start, Token);
        Line_ = CurrentLine;
        From_ = Start;
        End_ = End;
        FromLineStart_ = Params.beginningOfLine;
        Found_ = Rule_->tryToMatch(Start, End, Token, Params);
        if (Found_) {
            At_ = Start + static_cast<std::ptrdiff_t>(Token.prefix.size());
            Match_ = Token;
        }
        return Found_;
    }

    const std::string toString() const override { return Rule_->toString(); }
    void replaceReferences(const srchilite::ReplacementList& Replacements) override
    {
        Line_ = 0;
        Rule_->replaceReferences(Replacements);
    }
    srchilite::HighlightRule* clone() override
    {
        return new TRememberingRule(srchilite::HighlightRulePtr(Rule_->clone()));
    }

private:
    bool Remembers(TIterator Start, TIterator End, const srchilite::MatchingParameters& Params) const
    {
        if (Line_ != CurrentLine || End != End_ || Params.beginningOfLine)
            return false;
        if (Start == From_)
            return !FromLineStart_;
        return Start > From_ && (!Found_ || Start <= At_)
               && (!LooksAtStart_ || StartsTheSame(static_cast<unsigned char>(Start[-1])));
    }

    bool Answer(TIterator Start, srchilite::HighlightToken& Token) const
    {
        if (!Found_)
            return false;
        Token.prefix.assign(Start, At_);
        Token.suffix = Match_.suffix;
        Token.matched = Match_.matched;
        Token.matchedSize = Match_.matchedSize;
        Token.matchedSubExps = Match_.matchedSubExps;
        const auto& Spaces = SpaceBytes();
        Token.prefixOnlySpaces = std::all_of(Token.prefix.begin(), Token.prefix.end(), [&](char C) {
            return Spaces[static_cast<unsigned char>(C)];
        });
        return true;
    }

    srchilite::HighlightRulePtr Rule_;
    bool LooksAtStart_;
    uint64_t Line_ = 0;
    TIterator From_, End_, At_;
    bool FromLineStart_ = false, Found_ = false;
    srchilite::HighlightToken Match_;
};

// The rules that were wrapped, put back when the program ends: the
// language definitions stay cached in source-highlight to the end, the
// wrappers are given back with everything they remember.
class TWrappedRules {
public:
    ~TWrappedRules()
    {
        for (TWrapped& W : List_)
            W.State->replaceRule(W.Index, W.Rule);
    }
    void Add(const srchilite::HighlightStatePtr& State, srchilite::RuleList::size_type Index,
             const srchilite::HighlightRulePtr& Rule)
    {
        List_.push_back({State, Index, Rule});
    }

private:
    struct TWrapped {
        srchilite::HighlightStatePtr State;
        srchilite::RuleList::size_type Index;
        srchilite::HighlightRulePtr Rule;
    };
    std::vector<TWrapped> List_;
};

TWrappedRules& WrappedRules()
{
    static TWrappedRules Rules;
    return Rules;
}

bool CanRemember(const srchilite::HighlightRule& Rule)
{
    return !Rule.getNeedsReferenceReplacement() && !LooksBehind(Rule.toString())
           && !dynamic_cast<const TRememberingRule*>(&Rule);
}

void Wrap(const srchilite::HighlightStatePtr& State, std::set<const srchilite::HighlightState*>& Seen)
{
    if (!State || !Seen.insert(State.get()).second)
        return;
    const srchilite::RuleList& Rules = State->getRuleList();
    for (srchilite::RuleList::size_type I = 0; I < Rules.size(); ++I) {
        const srchilite::HighlightRulePtr Rule = Rules[I];
        Wrap(Rule->getNextState(), Seen);
        if (CanRemember(*Rule)) {
            WrappedRules().Add(State, I, Rule);
            State->replaceRule(I, srchilite::HighlightRulePtr(new TRememberingRule(Rule)));
        }
    }
}

} // namespace

std::vector<const srchilite::HighlightState*> RememberMatches(
    const srchilite::HighlightStatePtr& Main)
{
    std::set<const srchilite::HighlightState*> Seen;
    Wrap(Main, Seen);
    return {Seen.begin(), Seen.end()};
}

void ForgetMatches()
{
    ++CurrentLine;
}
