#include "highlight/HighlightMemo.h"

#include "highlight/HighlightSearch.h"
#include "highlight/HighlightStart.h"

#include "platform/Cancel.h"

#include <srchilite/highlightrule.h>
#include <srchilite/highlighttoken.h>
#include <srchilite/matchingparameters.h>
#include <srchilite/regexhighlightrule.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <set>
#include <vector>

namespace {

using TIterator = std::string::const_iterator;

// Counts the lines highlighted on this thread: what a rule remembers holds
// for the line it was counted on only.
thread_local uint64_t CurrentLine = 1;

// The bytes of the line being highlighted on this thread, when known.
thread_local TFastSearch::TByteSet LineBytes{};
thread_local bool LineBytesKnown = false;

// The processor time of this thread, in nanoseconds.
int64_t ThreadTime()
{
    timespec Now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &Now);
    return int64_t(Now.tv_sec) * 1000000000 + Now.tv_nsec;
}

// The line being highlighted on this thread: its searches so far, when it
// began and the processor time it may take.
thread_local unsigned LineSearches = 0;
thread_local int64_t LineBegan = 0;
thread_local int64_t LineBudget = 0;

// Counts a search of the line; every few searches, a cancel request ends
// the line (EAbort) and so does the end of its budget (TLineBudgetSpent).
void Spend()
{
    if (++LineSearches % 8 != 0 || LineBudget == 0)
        return;
    CheckCancel();
    if (LineSearches >= kFreeSearches && ThreadTime() - LineBegan > LineBudget)
        throw TLineBudgetSpent();
}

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
    const unsigned char Letter = Byte | 0x20;
    return !((Byte >= '0' && Byte <= '9') || (Letter >= 'a' && Letter <= 'z') || Byte == '_'
             || Byte >= 0x80 || Byte == '\n' || Byte == '\r'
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
    // Rule wrapped as rule Index of State; a copy (clone) has no place.
    // Without Remember, the rule searches as it would unwrapped, and only
    // its work is counted (a rule that looks behind its start, or whose
    // expression is completed from an earlier match).
    TRememberingRule(srchilite::HighlightRulePtr Rule, const srchilite::HighlightState* State = nullptr,
                     int Index = -1, bool Remember = true)
        : Rule_(std::move(Rule)), LooksAtStart_(LooksAtStart(Rule_->toString())),
          Fast_(Remember ? TFastSearch::For(Rule_->toString()) : nullptr), State_(State),
          Index_(Remember ? Index : -1), Remember_(Remember)
    {
        for (const std::string& Element : Rule_->getElemList())
            addElem(Element);
        setNextState(Rule_->getNextState());
        setAdditionalInfo(Rule_->getAdditionalInfo());
        setExitLevel(Rule_->getExitLevel());
        setNested(Rule_->isNested());
        setNeedsReferenceReplacement(Rule_->getNeedsReferenceReplacement());
        setHasSubexpressions(Rule_->getHasSubexpressions());
        if (Fast_ && getElemList().size() == 1 && !getHasSubexpressions())
            Checks_ = kChecks;
    }

    bool tryToMatch(TIterator Start, TIterator End, srchilite::HighlightToken& Token,
                    const srchilite::MatchingParameters& Params) override
    {
        if (!Remember_ || !HoldsNoMatch(Token)) {
            Spend();
            return Rule_->tryToMatch(Start, End, Token, Params);
        }
        TRound* Round = JoinRound(Start, End, Params);
        if (!Remembers(Start, End, Params)) {
            Spend();
            Line_ = CurrentLine;
            From_ = Start;
            End_ = End;
            FromLineStart_ = Params.beginningOfLine;
            Found_ = Search(Start, End, Params);
        }
        if (!Found_ || (Round && !Round->Improves(At_ - Start, Length())))
            return false;
        Answer(Start, Token);
        return true;
    }

    const std::string toString() const override { return Rule_->toString(); }
    void replaceReferences(const srchilite::ReplacementList& Replacements) override
    {
        Line_ = 0;
        Rule_->replaceReferences(Replacements);
    }
    srchilite::HighlightRule* clone() override
    {
        return new TRememberingRule(srchilite::HighlightRulePtr(Rule_->clone()), nullptr, -1,
                                    Remember_);
    }

private:
    static constexpr int kChecks = 8;

    // One search of source-highlight for the best match of a state's rules
    // at a position: it asks the rules in their order, takes at once a match
    // after nothing but spaces, and else the match that starts nearest, of
    // those the longest, of those the first. A rule whose match would not be
    // taken over one found before in the same search answers that it found
    // nothing.
    struct TRound {
        uint64_t Line = 0;
        const srchilite::HighlightState* State = nullptr;
        TIterator Start, End;
        bool AtLineStart = false;
        int Last = -1;
        std::ptrdiff_t Best = 0;
        size_t BestLength = 0;

        // Whether a match at At of Length bytes would be taken over the best
        // one so far; if so, it is the best one now.
        bool Improves(std::ptrdiff_t At, size_t Length)
        {
            if (At > Best || (At == Best && Length <= BestLength))
                return false;
            Best = At;
            BestLength = Length;
            return true;
        }
    };

    // Length of the remembered match.
    size_t Length() const
    {
        return Made_ ? static_cast<size_t>(MatchEnd_ - At_) : Match_.matchedSize;
    }

    // The search this question belongs to: the one before, if it is of the
    // same line, state and position and this rule comes later in the state.
    TRound* JoinRound(TIterator Start, TIterator End, const srchilite::MatchingParameters& Params) const
    {
        if (Index_ < 0)
            return nullptr;
        static thread_local TRound Round;
        if (Round.Line != CurrentLine || Round.State != State_ || Round.Start != Start
            || Round.End != End || Round.AtLineStart != Params.beginningOfLine || Index_ <= Round.Last) {
            Round = {CurrentLine, State_, Start, End, Params.beginningOfLine, -1,
                     std::numeric_limits<std::ptrdiff_t>::max(), 0};
        }
        Round.Last = Index_;
        return &Round;
    }

    // Searches from Start, remembering where the first match starts (At_)
    // and either its end (a rule that makes its own tokens) or the token the
    // rule made (Match_).
    //
    // The fast search answers where it can: no match, or the match's start
    // and end. A rule of one element and no parts makes its token of those
    // alone, once its first matches have shown it the same token as its own
    // search (Checks_). Else the rule's own search starts at the match, where
    // it finds it at once: a later start sees nothing before it, which gives
    // the same match where the expression does not look at the byte before
    // it (StartsTheSame); else the rule searches from Start.
    bool Search(TIterator Start, TIterator End, const srchilite::MatchingParameters& Params)
    {
        size_t MatchEnd = 0;
        const long At = !Fast_ ? TFastSearch::kUnknown
                        : Start == End
                            ? Fast_->Find("", 0, Params.beginningOfLine, &MatchEnd)
                            : Fast_->Find(&*Start, static_cast<size_t>(End - Start),
                                          Params.beginningOfLine, &MatchEnd,
                                          LineBytesKnown ? &LineBytes : nullptr);
        if (At == TFastSearch::kNone)
            return false;
        Made_ = At >= 0 && Checks_ == 0;
        if (Made_) {
            At_ = Start + At;
            MatchEnd_ = Start + static_cast<std::ptrdiff_t>(MatchEnd);
            return true;
        }
        Match_ = srchilite::HighlightToken();
        if (!SearchFromMatch(Start, End, At) && !Rule_->tryToMatch(Start, End, Match_, Params))
            return false;
        At_ = Start + static_cast<std::ptrdiff_t>(Match_.prefix.size());
        if (Checks_ > 0 && At >= 0) {
            srchilite::HighlightToken Made;
            MakeToken(Start, Start + At, Start + static_cast<std::ptrdiff_t>(MatchEnd), End, Made);
            Checks_ = SameToken(Made, Match_) ? Checks_ - 1 : -1;
        }
        return true;
    }

    // The rule's own search from At, the start of the fast search's match,
    // into Match_ as if it had searched from Start.
    bool SearchFromMatch(TIterator Start, TIterator End, long At)
    {
        if (At <= 0)
            return false;
        const TIterator Match = Start + At;
        if (LooksAtStart_ && !StartsTheSame(static_cast<unsigned char>(Match[-1])))
            return false;
        srchilite::MatchingParameters Later;
        Later.beginningOfLine = false;
        if (!Rule_->tryToMatch(Match, End, Match_, Later) || !Match_.prefix.empty()) {
            Match_ = srchilite::HighlightToken();
            return false;
        }
        Match_.prefix.assign(Start, Match);
        Match_.prefixOnlySpaces = OnlySpaces(Match_.prefix);
        return true;
    }

    // The token of a match of a rule of one element and no parts.
    void MakeToken(TIterator Start, TIterator Match, TIterator Matched, TIterator End,
                   srchilite::HighlightToken& Token) const
    {
        Token.prefix.assign(Start, Match);
        Token.prefixOnlySpaces = OnlySpaces(Token.prefix);
        Token.suffix.assign(Matched, End);
        Token.matched.clear();
        Token.matched.emplace_back(getElemList().front(), std::string(Match, Matched));
        Token.matchedSize = static_cast<unsigned>(Matched - Match);
        Token.matchedSubExps.clear();
    }

    static bool SameToken(const srchilite::HighlightToken& A, const srchilite::HighlightToken& B)
    {
        return A.prefix == B.prefix && A.prefixOnlySpaces == B.prefixOnlySpaces
               && A.suffix == B.suffix && A.matched == B.matched && A.matchedSize == B.matchedSize
               && A.matchedSubExps == B.matchedSubExps;
    }

    bool Remembers(TIterator Start, TIterator End, const srchilite::MatchingParameters& Params) const
    {
        if (Line_ != CurrentLine || End != End_ || Params.beginningOfLine)
            return false;
        if (Start == From_)
            return !FromLineStart_;
        return Start > From_ && (!Found_ || Start <= At_)
               && (!LooksAtStart_ || StartsTheSame(static_cast<unsigned char>(Start[-1])));
    }

    // The remembered match, seen from Start.
    void Answer(TIterator Start, srchilite::HighlightToken& Token) const
    {
        if (Made_) {
            MakeToken(Start, At_, MatchEnd_, End_, Token);
            return;
        }
        Token.prefix.assign(Start, At_);
        Token.suffix = Match_.suffix;
        Token.matched = Match_.matched;
        Token.matchedSize = Match_.matchedSize;
        Token.matchedSubExps = Match_.matchedSubExps;
        Token.prefixOnlySpaces = OnlySpaces(Token.prefix);
    }

    static bool OnlySpaces(const std::string& Prefix)
    {
        const auto& Spaces = SpaceBytes();
        return std::all_of(Prefix.begin(), Prefix.end(),
                           [&](char C) { return Spaces[static_cast<unsigned char>(C)]; });
    }

    srchilite::HighlightRulePtr Rule_;
    bool LooksAtStart_;
    std::unique_ptr<TFastSearch> Fast_;
    const srchilite::HighlightState* State_;
    int Index_;
    bool Remember_;
    // Matches still to compare before the rule makes its own tokens: 0 it
    // does, -1 it never does (more than one element, parts, or a token
    // that differed).
    int Checks_ = -1;
    uint64_t Line_ = 0;
    TIterator From_, End_, At_, MatchEnd_;
    bool FromLineStart_ = false, Found_ = false, Made_ = false;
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
    return !Rule.getNeedsReferenceReplacement() && !LooksBehind(Rule.toString());
}

// Rule, or a copy of it whose expression skips the inside of words where
// that finds the same matches (SkipWordInsides).
srchilite::HighlightRulePtr Cheaper(const srchilite::HighlightRulePtr& Rule)
{
    const std::string Pattern = SkipWordInsides(Rule->toString());
    if (Pattern.empty() || !dynamic_cast<const srchilite::RegexHighlightRule*>(Rule.get()))
        return Rule;
    srchilite::HighlightRulePtr Copy(Rule->clone());
    static_cast<srchilite::RegexHighlightRule&>(*Copy).setRegExp(Pattern);
    return Copy;
}

void Wrap(const srchilite::HighlightStatePtr& State, std::set<const srchilite::HighlightState*>& Seen)
{
    if (!State || !Seen.insert(State.get()).second)
        return;
    const srchilite::RuleList& Rules = State->getRuleList();
    for (srchilite::RuleList::size_type I = 0; I < Rules.size(); ++I) {
        const srchilite::HighlightRulePtr Rule = Rules[I];
        Wrap(Rule->getNextState(), Seen);
        if (dynamic_cast<const TRememberingRule*>(Rule.get()))
            continue;
        WrappedRules().Add(State, I, Rule);
        // Every rule counts its work against the line's budget; those that
        // can also remember their searches.
        const bool Remember = CanRemember(*Rule);
        State->replaceRule(I, srchilite::HighlightRulePtr(new TRememberingRule(
                                 Remember ? Cheaper(Rule) : Rule, State.get(),
                                 static_cast<int>(I), Remember)));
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
    LineBytesKnown = false;
    LineSearches = 0;
    LineBudget = 0;
}

void ForgetMatches(std::string_view Line)
{
    ++CurrentLine;
    LineBytes = TFastSearch::BytesOf(Line);
    LineBytesKnown = true;
    LineSearches = 0;
    LineBudget = 0;
}

void StartLineBudget(size_t Length)
{
    LineBegan = ThreadTime();
    LineBudget = LineTimeBudget(Length);
}
