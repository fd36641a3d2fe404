#include "convert/HighlightStart.h"

#include <cctype>
#include <cstring>
#include <string_view>

namespace {

// Beginnings of source-highlight's expressions (as its rules print them)
// where a match at a position after a byte of class Before would also match
// from that byte: the first element takes Before's bytes, and a greedy run
// of a class that includes them follows it, so the same run and everything
// after it are tried from one byte earlier as well.
struct TWordStart {
    std::string_view Beginning;
    std::string_view Before;
};
constexpr TWordStart kWordStarts[] = {
    {"(?:(?:[[:alpha:]]|_)[[:word:]]*", "[[:alpha:]_]"},
    {"([[:alpha:]_](?:[^[:punct:][:space:]]|[_])*)", "[[:alpha:]_]"},
    {"(?:(?:[[:alpha:]]*", "[[:alpha:]]"},
};

// Whether Rest, the expression after a known beginning, keeps the
// beginning's promise. Unsafe are a quantifier right after the beginning or
// one other than a greedy "+" on a group the beginning opened (it could
// skip or change the beginning), an alternative ("|") outside the groups
// opened within Rest (it would make the beginning one choice of several), a
// back-reference (it depends on what the beginning took) and anything that
// looks before the match or at the search's start (look-behind, \A \` \G
// \K).
bool RestIsSafe(std::string_view Rest)
{
    if (!Rest.empty() && std::strchr("?*+{", Rest[0]))
        return false;
    int Depth = 0;
    for (size_t I = 0; I < Rest.size(); ++I) {
        const char C = Rest[I];
        if (C == '\\') {
            if (++I < Rest.size()
                && (std::isdigit(static_cast<unsigned char>(Rest[I])) || std::strchr("AGKgk`", Rest[I])))
                return false;
        } else if (C == '[') {
            const size_t End = BracketEnd(Rest, I);
            if (End == std::string_view::npos)
                return false;
            I = End - 1;
        } else if (C == '(') {
            ++Depth;
            if (Rest.compare(I, 3, "(?<") == 0)
                return false;
        } else if (C == ')') {
            if (--Depth < 0 && I + 1 < Rest.size()
                && (std::strchr("?*{", Rest[I + 1])
                    || (Rest[I + 1] == '+' && I + 2 < Rest.size() && std::strchr("?+", Rest[I + 2]))))
                return false;
        } else if (C == '|' && Depth <= 0) {
            return false;
        }
    }
    return true;
}

} // namespace

size_t BracketEnd(std::string_view Text, size_t At)
{
    size_t I = At + 1;
    if (I < Text.size() && Text[I] == '^')
        ++I;
    if (I < Text.size() && Text[I] == ']')
        ++I;
    while (I < Text.size() && Text[I] != ']') {
        if (Text[I] == '[' && I + 1 < Text.size() && std::strchr(":.=", Text[I + 1])) {
            const size_t Close = Text.find(std::string{Text[I + 1], ']'}, I + 2);
            I = Close == std::string_view::npos ? Text.size() : Close + 2;
        } else {
            I += Text[I] == '\\' ? 2 : 1;
        }
    }
    return I < Text.size() ? I + 1 : std::string_view::npos;
}

std::string SkipWordInsides(const std::string& Pattern)
{
    for (const TWordStart& Start : kWordStarts) {
        if (Pattern.compare(0, Start.Beginning.size(), Start.Beginning) != 0)
            continue;
        if (!RestIsSafe(std::string_view(Pattern).substr(Start.Beginning.size())))
            return {};
        return "(?<!" + std::string(Start.Before) + ")" + Pattern;
    }
    return {};
}
