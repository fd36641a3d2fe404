// Sorting of path lists the way the user's locale orders texts, without
// regard to case: ICU's collator of the locale at secondary strength (letters
// and accents count, case does not). Under the C or POSIX locale the root
// collation is used.
#pragma once

#include <string>
#include <vector>

// Sorts native (UTF-8) paths ascending. Paths that collate equal (differing
// only in case) keep a fixed order among themselves: by their bytes.
void SortByCollation(std::vector<std::string>& List);

// <0, 0 or >0 as A sorts before, equal to or after B (case ignored).
int CompareCollated(const std::string& A, const std::string& B);

// The ICU locale name the collation follows, from LC_ALL, LC_COLLATE or LANG
// (the first that is set and not empty), without its codeset and modifier;
// empty for the C and POSIX locales, meaning the root collation. Read once:
// the collator is created at first use and kept.
std::string CollationLocaleFromEnvironment();
