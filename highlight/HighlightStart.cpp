#include "highlight/HighlightStart.h"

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
    const auto Next = [&](size_t I, const char* Any) {
        return I < Rest.size() && Rest[I] != '\0' && std::strchr(Any, Rest[I]) != nullptr;
    };
    return WalkExpression(Rest, [&](size_t I, int Depth) {
        switch (Rest[I]) {
        case '\\':
            return !(I + 1 < Rest.size()
                     && (std::isdigit(static_cast<unsigned char>(Rest[I + 1])) || Next(I + 1, "AGKgk`")));
        case '(':
            return Rest.compare(I, 3, "(?<") != 0;
        case ')':
            return !(Depth < 0 && (Next(I + 1, "?*{") || (Next(I + 1, "+") && Next(I + 2, "?+"))));
        case '|':
            return Depth > 0;
        default:
            return true;
        }
    });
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

bool WalkExpression(std::string_view Text, const std::function<bool(size_t I, int Depth)>& Visit)
{
    int Depth = 0;
    for (size_t I = 0; I < Text.size(); ++I) {
        const char C = Text[I];
        if (C == '[') {
            const size_t End = BracketEnd(Text, I);
            if (End == std::string_view::npos)
                return false;
            I = End - 1;
            continue;
        }
        Depth += C == '(' ? 1 : C == ')' ? -1 : 0;
        if (!Visit(I, Depth))
            return false;
        if (C == '\\')
            ++I;
    }
    return true;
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
