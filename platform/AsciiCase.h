// Comparing names without regard to case the way the system's file names,
// settings keys and option words need it: only the ASCII letters fold, every
// other byte stands for itself, so no multi-byte character is ever changed.
#pragma once

#include <algorithm>
#include <string_view>

inline char FoldAscii(char C)
{
    return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C;
}

inline bool EqualsIgnoringCase(std::string_view A, std::string_view B)
{
    return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char X, char Y) {
               return FoldAscii(X) == FoldAscii(Y);
           });
}

inline bool EndsWithIgnoringCase(std::string_view Text, std::string_view Suffix)
{
    return Text.size() >= Suffix.size() &&
           EqualsIgnoringCase(Text.substr(Text.size() - Suffix.size()), Suffix);
}
