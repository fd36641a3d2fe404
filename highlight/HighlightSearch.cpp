/*
 * Rewrites the regular expressions of source-highlight rules, which Boost runs, as PCRE2 patterns,
 * and searches with those instead. Translate handles a known subset of the syntax and returns an
 * empty string for anything else. Character classes, Boost's word bytes and the bytes around "^"
 * and "$" are learned by running probe searches through source-highlight itself. Build compiles
 * one pattern for searches that start a line and, where it differs, one for later searches,
 * together with the bytes a match can begin with. For gives a search only when a fixed list of
 * cases has agreed with Boost, and Find answers with an offset, kNone or kUnknown.
 */
#include "highlight/HighlightSearch.h"

#include "highlight/HighlightStart.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <srchilite/highlighttoken.h>
#include <srchilite/matchingparameters.h>
#include <srchilite/regexhighlightrule.h>

#include <bitset>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>

namespace {

using TBytes = std::bitset<256>;

// Offset of the first match of Rule (Boost through source-highlight),
// searching Subject from its start.
long FirstMatch(srchilite::RegexHighlightRule& Rule, const std::string& Subject, bool AtLineStart)
{
    srchilite::MatchingParameters Params;
    Params.beginningOfLine = AtLineStart;
    srchilite::HighlightToken Token;
    if (!Rule.tryToMatch(Subject.begin(), Subject.end(), Token, Params))
        return TFastSearch::kNone;
    // The prefix is the text skipped before the match, so its length is the offset: "x" searched
    // in "ax" gives 1.
    return static_cast<long>(Token.prefix.size());
}

long BoostFind(const std::string& Pattern, const std::string& Subject, bool AtLineStart)
{
    // A new rule named "normal" is built for each call, so this suits the one-off probes below.
    srchilite::RegexHighlightRule Rule("normal", Pattern);
    return FirstMatch(Rule, Subject, AtLineStart);
}

// The bytes that the one-character expression Class (a bracket expression,
// ".", "\w" and the like) matches in Boost, remembered for every class
// asked; empty where Boost does not take Class.
std::optional<TBytes> Members(const std::string& Class)
{
    static std::mutex Lock;
    static std::map<std::string, std::optional<TBytes>> Known;
    // One cache is shared by every caller, so the lookup and the insert both happen under the
    // lock.
    const std::lock_guard<std::mutex> Guard(Lock);
    if (const auto It = Known.find(Class); It != Known.end())
        return It->second;
    std::optional<TBytes> Result;
    // If building or running the rule throws, Result stays empty, and that answer is cached too,
    // so the class is not probed again.
    try {
        srchilite::RegexHighlightRule Rule("normal", Class);
        TBytes Bytes;
        for (int Byte = 0; Byte < 256; ++Byte)
            Bytes[Byte] = FirstMatch(Rule, std::string(1, static_cast<char>(Byte)), true) == 0;
        Result = Bytes;
    } catch (const std::exception&) {
    }
    Known.emplace(Class, Result);
    return Result;
}

// Bytes as a PCRE2 class ("[\x{61}-\x{7a}]"), or one that never matches.
std::string ClassOf(const TBytes& Bytes)
{
    // An empty negative look-ahead fails at every position.
    if (Bytes.none())
        return "(?!)";
    std::string Result = "[";
    char Hex[16];
    for (int Byte = 0; Byte < 256; ++Byte) {
        if (!Bytes[Byte])
            continue;
        // Runs of consecutive bytes become ranges: 0x30 to 0x39 and 0x5f give
        // "[\x{30}-\x{39}\x{5f}]".
        int Last = Byte;
        while (Last + 1 < 256 && Bytes[Last + 1])
            ++Last;
        // Every byte is written as a braced hex escape, so "]", "-" and "\" never act as class
        // syntax.
        std::snprintf(Hex, sizeof Hex, "\\x{%02x}", Byte);
        Result += Hex;
        if (Last > Byte) {
            std::snprintf(Hex, sizeof Hex, "-\\x{%02x}", Last);
            Result += Hex;
        }
        Byte = Last;
    }
    return Result + "]";
}

// Length of a counted repeat ("{2}", "{1,}", "{0,3}") at Text[At], or 0.
size_t RepeatLength(const std::string& Text, size_t At)
{
    size_t I = At + 1, Digits = 0;
    while (I < Text.size() && std::isdigit(static_cast<unsigned char>(Text[I])))
        ++I, ++Digits;
    if (Digits == 0)
        return 0;
    if (I < Text.size() && Text[I] == ',') {
        ++I;
        while (I < Text.size() && std::isdigit(static_cast<unsigned char>(Text[I])))
            ++I;
    }
    return I < Text.size() && Text[I] == '}' ? I + 1 - At : 0;
}

std::string Literal(unsigned char Byte)
{
    // Letters and digits pass as they are; any other byte is hex-escaped so PCRE2 never reads it
    // as syntax.
    if (std::isalnum(Byte))
        return std::string(1, static_cast<char>(Byte));
    char Hex[8];
    std::snprintf(Hex, sizeof Hex, "\\x{%02x}", Byte);
    return Hex;
}

// Boost's word bytes and the look-arounds for its anchors, asked once.
struct TAnchors {
    std::string Word, LineStart, LineStartAtStart, LineEnd, TextEnd;
    std::string Breaks; // the bytes after which "^" matches
    bool StartIsLineStart = false; // "^" matches where a later search starts
    bool Usable = false;
};

const TAnchors& Anchors()
{
    static const TAnchors Result = [] {
        TAnchors A;
        const auto Word = Members("\\w");
        // Without Boost's \w, Usable stays false and every Translate returns empty.
        if (!Word)
            return A;
        A.Word = ClassOf(*Word);
        // Bytes after which "^" matches, and before which "$" does.
        TBytes Before, After;
        // "^x" in "Bx", searched away from a line start, matches at 1 only if "^" matches after B;
        // "x$" in "xB" matches at 0 only if "$" matches before B. Byte 0 is not probed.
        srchilite::RegexHighlightRule Starts("normal", "^x"), Ends("normal", "x$");
        for (int Byte = 1; Byte < 256; ++Byte) {
            const char B = static_cast<char>(Byte);
            Before[Byte] = FirstMatch(Starts, std::string{B, 'x'}, false) == 1;
            After[Byte] = FirstMatch(Ends, std::string{'x', B}, false) == 0;
        }
        const bool StartIsLineStart = BoostFind("^x", "x", true) == 0;
        const bool NotStartIsLineStart = BoostFind("^x", "x", false) == 0;
        // The second probe, a search that is not at a line start, decides whether "^" holds where
        // a later search begins.
        A.StartIsLineStart = NotStartIsLineStart;
        for (int Byte = 1; Byte < 256; ++Byte)
            if (Before[Byte])
                A.Breaks += static_cast<char>(Byte);
        // Checks whether "$" matches at the end of the text.
        const bool EndIsLineEnd = BoostFind("x$", "x", false) == 0;
        // Boost keeps "\r\n" together: no line starts or ends between them.
        const std::string NotInCrLf = "(?!(?<=\\x{0d})\\x{0a})";
        // "\A" is allowed only where Boost lets "^" match at the start of such a search. Otherwise
        // "^" needs one of the Before bytes behind it and must not fall between CR and LF.
        A.LineStart = "(?:" + std::string(NotStartIsLineStart ? "\\A|" : "") + "(?<="
                      + ClassOf(Before) + ")" + NotInCrLf + ")";
        A.LineStartAtStart = "(?:" + std::string(StartIsLineStart ? "\\A|" : "") + "(?<="
                             + ClassOf(Before) + ")" + NotInCrLf + ")";
        // "$" needs one of the After bytes ahead and must not fall between CR and LF. "\z" is
        // added only where Boost's "$" matches at the end of the text.
        A.LineEnd = "(?:(?=" + ClassOf(After) + ")" + NotInCrLf + std::string(EndIsLineEnd ? "|\\z" : "")
                    + ")";
        A.TextEnd = "\\z";
        A.Usable = true;
        return A;
    }();
    return Result;
}

// The escape at Pattern[I] ("\" and the character after it) written out for
// PCRE2, or nothing where it is not one of those known.
std::optional<std::string> Escape(const std::string& Pattern, size_t I, const TAnchors& A)
{
    // The caller has checked that a byte follows the backslash.
    const char C = Pattern[I + 1];
    const std::string W = A.Word;
    switch (C) {
    // Word boundaries are built from look-arounds over Boost's word class W, so a boundary falls
    // where Boost's would.
    case '<': return "(?<!" + W + ")(?=" + W + ")";
    case '>': return "(?<=" + W + ")(?!" + W + ")";
    case 'b': return "(?:(?<=" + W + ")(?!" + W + ")|(?<!" + W + ")(?=" + W + "))";
    case 'B': return "(?:(?<=" + W + ")(?=" + W + ")|(?<!" + W + ")(?!" + W + "))";
    case 'z':
    // Both escapes mean only the end of the text.
    case '\'': return A.TextEnd;
    case 't': return Literal('\t');
    case 'n': return Literal('\n');
    case 'r': return Literal('\r');
    case 'f': return Literal('\f');
    case 'w': case 'W': case 's': case 'S': case 'd': case 'D':
        // Class escapes are probed as Boost classes: "\d" becomes the bytes Boost takes as digits.
        if (const auto Bytes = Members(Pattern.substr(I, 2)))
            return ClassOf(*Bytes);
        return std::nullopt;
    default:
        // Other escaped letters, digits, the backtick and NUL have meanings that are not mapped,
        // so the translation fails. Any other escaped byte is a literal: "\." becomes "\x{2e}".
        if (C == '`' || std::isalnum(static_cast<unsigned char>(C)) || C == '\0')
            return std::nullopt;
        return Literal(static_cast<unsigned char>(C));
    }
}

// Whether Pattern is "^" and what follows it, with no alternative to it:
// a search that does not start a line finds a match only after a line break.
bool OnlyAtLineStarts(const std::string& Pattern)
{
    // The callback rejects a "|" at depth 0, which would be an alternative beside the leading "^";
    // a "|" inside a group keeps the anchor.
    return !Pattern.empty() && Pattern[0] == '^'
           && WalkExpression(Pattern, [&](size_t I, int Depth) { return Pattern[I] != '|' || Depth > 0; });
}

// "(?" and what follows it: the groups known to mean the same to PCRE2.
std::optional<size_t> GroupOpening(const std::string& Pattern, size_t I)
{
    // Any other "(?" form, such as flags or named groups, makes Translate give up.
    for (const char* Opening : {"(?:", "(?=", "(?!", "(?<=", "(?<!", "(?>"})
        if (Pattern.compare(I, std::strlen(Opening), Opening) == 0)
            return std::strlen(Opening);
    return std::nullopt;
}

// The bytes every match of Code begins with, as far as PCRE2 knows them.
TFastSearch::TByteSet FirstBytes(const pcre2_code* Code)
{
    TFastSearch::TByteSet Bytes;
    // All bits set means any byte may begin a match, so this set never rules out a line.
    Bytes.fill(~uint64_t{0});
    uint32_t Type = 0;
    const uint8_t* Map = nullptr;
    // Type 1 is a fixed first code unit.
    if (pcre2_pattern_info(Code, PCRE2_INFO_FIRSTCODETYPE, &Type) == 0 && Type == 1) {
        // PCRE2 takes a letter and its other case ("[Rr]") as one unit
        // matched without regard to case: both are first bytes.
        uint32_t Unit = 0;
        pcre2_pattern_info(Code, PCRE2_INFO_FIRSTCODEUNIT, &Unit);
        Bytes.fill(0);
        // For "R" (0x52) the bits for 0x52 and 0x72 are set. Byte 0x72 (114) is bit 50 of word 1;
        // when a byte has no other case, the same bit is simply set again.
        for (const uint32_t Case : {Unit & 0xFF, static_cast<uint32_t>(std::tolower(static_cast<int>(Unit & 0xFF))),
                                    static_cast<uint32_t>(std::toupper(static_cast<int>(Unit & 0xFF)))})
            Bytes[Case >> 6] |= uint64_t{1} << (Case & 63);
    } else if (pcre2_pattern_info(Code, PCRE2_INFO_FIRSTBITMAP, &Map) == 0 && Map) {
        Bytes.fill(0);
        for (int Byte = 0; Byte < 256; ++Byte)
            if (Map[Byte >> 3] & (1u << (Byte & 7)))
                Bytes[Byte >> 6] |= uint64_t{1} << (Byte & 63);
    }
    return Bytes;
}

// Pattern compiled, and to machine code where PCRE2 can (Jit).
pcre2_code* Compile(const std::string& Pattern, bool& Jit)
{
    int Error = 0;
    PCRE2_SIZE Offset = 0;
    // With UTF and Unicode properties ruled out, matching works on bytes, as the \x{..} classes
    // expect. A failed compile returns null.
    pcre2_code* Code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(Pattern.data()), Pattern.size(),
                                     PCRE2_NEVER_UTF | PCRE2_NEVER_UCP, &Error, &Offset, nullptr);
    // If JIT compiling fails, Jit stays false and Find uses the interpreter.
    Jit = Code && pcre2_jit_compile(Code, PCRE2_JIT_COMPLETE) == 0;
    return Code;
}

} // namespace

std::string TFastSearch::Translate(const std::string& Pattern, bool AtLineStart)
{
    const TAnchors& A = Anchors();
    // An empty result means no fast search for this pattern; the rule keeps Boost's.
    if (!A.Usable)
        return {};
    std::string Out;
    for (size_t I = 0; I < Pattern.size();) {
        const char C = Pattern[I];
        if (C == '\\') {
            // A trailing backslash has nothing to escape.
            if (I + 1 >= Pattern.size())
                return {};
            const auto Written = Escape(Pattern, I, A);
            if (!Written)
                return {};
            Out += *Written;
            I += 2;
        } else if (C == '[' || C == '.') {
            // "." is probed as a one-byte class; a bracket expression is probed whole, up to where
            // BracketEnd says it ends.
            const size_t End = C == '.' ? I + 1 : BracketEnd(Pattern, I);
            if (End == std::string::npos)
                return {};
            const auto Bytes = Members(Pattern.substr(I, End - I));
            if (!Bytes)
                return {};
            Out += ClassOf(*Bytes);
            I = End;
        } else if (C == '(') {
            size_t Length = 1;
            // A plain "(" is copied as it is; "(?" is copied only for the openings GroupOpening
            // knows.
            if (I + 1 < Pattern.size() && Pattern[I + 1] == '?') {
                const auto Known = GroupOpening(Pattern, I);
                if (!Known)
                    return {};
                Length = *Known;
            }
            Out.append(Pattern, I, Length);
            I += Length;
        } else if (C == '{') {
            const size_t Length = RepeatLength(Pattern, I);
            if (Length == 0)
                return {};
            Out.append(Pattern, I, Length);
            I += Length;
        } else if (std::strchr(")|*+?", C)) {
            Out += C;
            ++I;
        } else if (C == '^') {
            // Only "^" differs between the two translations.
            Out += AtLineStart ? A.LineStartAtStart : A.LineStart;
            ++I;
        } else if (C == '$') {
            Out += A.LineEnd;
            ++I;
        } else {
            Out += Literal(static_cast<unsigned char>(C));
            ++I;
        }
    }
    return Out;
}

std::unique_ptr<TFastSearch> TFastSearch::For(const std::string& Pattern)
{
    // The check runs once per process; if it fails, For never gives a search.
    static const bool Agrees = AgreesWithBoost();
    if (!Agrees)
        return nullptr;
    const std::string AtStart = Translate(Pattern, true);
    std::unique_ptr<TFastSearch> Search =
        AtStart.empty() ? nullptr : Build(AtStart, Translate(Pattern, false));
    // A pattern anchored only at line starts, where Boost's "^" does not hold at a later search's
    // start, can only match after a break byte, so Find first looks for one of those bytes.
    if (Search && OnlyAtLineStarts(Pattern) && !Anchors().StartIsLineStart)
        Search->Breaks_ = &Anchors().Breaks;
    return Search;
}

std::unique_ptr<TFastSearch> TFastSearch::Build(const std::string& AtStart, const std::string& Later)
{
    std::unique_ptr<TFastSearch> Search(new TFastSearch);
    Search->AtStart_ = Compile(AtStart, Search->JitAtStart_);
    // When both translations are the same, Later_ stays null and Find uses AtStart_ for every
    // search.
    Search->Later_ = Later == AtStart ? nullptr : Compile(Later, Search->JitLater_);
    Search->Data_ = pcre2_match_data_create(1, nullptr);
    // On any failure the half-built object is destroyed; PCRE2's free functions do nothing when
    // given null.
    if (!Search->AtStart_ || (Later != AtStart && !Search->Later_) || !Search->Data_)
        return nullptr;
    Search->FirstAtStart_ = FirstBytes(Search->AtStart_);
    Search->FirstLater_ = Search->Later_ ? FirstBytes(Search->Later_) : Search->FirstAtStart_;
    return Search;
}

TFastSearch::~TFastSearch()
{
    pcre2_code_free(AtStart_);
    pcre2_code_free(Later_);
    pcre2_match_data_free(Data_);
}

// Uses one memchr pass per break byte.
bool TFastSearch::HasAny(const char* Text, size_t Length, const std::string& Bytes)
{
    for (const char Byte : Bytes)
        if (std::memchr(Text, Byte, Length))
            return true;
    return false;
}

TFastSearch::TByteSet TFastSearch::BytesOf(std::string_view Text)
{
    TByteSet Bytes{};
    for (const char C : Text) {
        const auto Byte = static_cast<unsigned char>(C);
        // Byte b sets bit b&63 of word b>>6: "a" (97) is bit 33 of word 1.
        Bytes[Byte >> 6] |= uint64_t{1} << (Byte & 63);
    }
    return Bytes;
}

long TFastSearch::Find(const char* Text, size_t Length, bool AtLineStart, size_t* MatchEnd,
                       const TByteSet* Around) const
{
    // Without a break byte the text has no line start for "^", so PCRE2 is not run.
    if (!AtLineStart && Breaks_ && !HasAny(Text, Length, *Breaks_))
        return kNone;
    // A line start, or a pattern with a single translation, uses the at-start code.
    const bool First = AtLineStart || !Later_;
    if (Around) {
        const TByteSet& Begins = First ? FirstAtStart_ : FirstLater_;
        // Around holds the bytes of the whole line; if none of them can begin a match, there is no
        // match.
        if (!((Begins[0] & (*Around)[0]) | (Begins[1] & (*Around)[1]) | (Begins[2] & (*Around)[2])
              | (Begins[3] & (*Around)[3])))
            return kNone;
    }
    pcre2_code* Code = First ? AtStart_ : Later_;
    const auto Subject = reinterpret_cast<PCRE2_SPTR>(Text);
    // Matches from offset 0 with no options, using JIT code where it was compiled.
    const int Found = (First ? JitAtStart_ : JitLater_)
                          ? pcre2_jit_match(Code, Subject, Length, 0, 0, Data_, nullptr)
                          : pcre2_match(Code, Subject, Length, 0, 0, Data_, nullptr);
    if (Found == PCRE2_ERROR_NOMATCH)
        return kNone;
    // Any other error, such as a match limit, returns kUnknown, so the caller runs Boost's search.
    if (Found < 0)
        return kUnknown;
    // The first pair of the output vector holds the whole match's start and end.
    const PCRE2_SIZE* Span = pcre2_get_ovector_pointer(Data_);
    if (MatchEnd)
        *MatchEnd = Span[1];
    return static_cast<long>(Span[0]);
}

// Where they differ, every search stays Boost's.
bool TFastSearch::AgreesWithBoost()
{
    struct TCase {
        const char* Pattern;
        const char* Subject;
        bool AtLineStart;
    };
    // The cases cover "^" and "$" around CR, LF and form feed, word boundaries, end of text, POSIX
    // classes and bytes above ASCII, and look-behind.
    static const TCase kCases[] = {
        {"^x", "x", true},        {"^x", "x", false},       {"^x", "ax\rx", false},
        {"^x", "a\r\nx", false},  {"^\\n", "a\r\n", false}, {"^x", "a\fx", true},
        {"x$", "x", false},       {"x$", "xa x\r", false},  {"\\r$", "\r\n", false},
        {"x$", "x\f", true},      {"\\<ab", "ab", false},   {"\\<ab", "cab ab", false},
        {"b\\>", "abc ab", false}, {"\\bb", "ab b", false},  {"a\\B", "a ab", false},
        {"\\bx", "x", false},     {"x\\b", "x", false},     {"\\>", "", false},
        {"a\\z", "aa", false},    {"a\\'", "aba", false},   {"[[:alpha:]_]+", "9_a-b", false},
        {"[^[:punct:][:space:]]+", "..\xe3\x81\x82", false}, {".+", "\r\n\f\v\x85z", false},
        {"\\s+", "\x85\xa0\v ", false}, {"(?<![[:alpha:]])b", "ab b", false},
    };
    for (const TCase& Case : kCases) {
        const std::string Written = Translate(Case.Pattern, Case.AtLineStart);
        const auto Search = Written.empty() ? nullptr : Build(Written, Written);
        const std::string Subject = Case.Subject;
        // The translation already reflects Case.AtLineStart, so Find always uses the at-start code
        // here, with no break check. Any case that differs from Boost's offset, or cannot be
        // translated, turns the fast search off.
        if (!Search
            || Search->Find(Subject.data(), Subject.size(), true)
                   != BoostFind(Case.Pattern, Subject, Case.AtLineStart))
            return false;
    }
    return true;
}
