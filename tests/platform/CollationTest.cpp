// The test executable runs under LC_ALL=C.UTF-8, so the shared collator is
// ICU's root collation.
#include "platform/Collation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

namespace {

// The expected order compares digits as characters, so 10 precedes 9; upper and lower case differ
// only as a tie-break, so A comes just before a, and é comes right after e.
TEST(Collation, SortsWithoutRegardToCase)
{
    std::vector<std::string> list = {"/t/b.txt", "/t/B.txt", "/t/f.txt", "/t/é.txt", "/t/a.txt",
                                     "/t/e.txt", "/t/A.txt", "/t/a.txt", "/t/Z", "/t/10.txt",
                                     "/t/9.txt"};
    // Sorts the vector in place; the duplicate a.txt is kept, not merged.
    SortByCollation(list);
    const std::vector<std::string> expected = {"/t/10.txt", "/t/9.txt", "/t/A.txt", "/t/a.txt",
                                               "/t/a.txt",  "/t/B.txt", "/t/b.txt", "/t/e.txt",
                                               "/t/é.txt",  "/t/f.txt", "/t/Z"};
    EXPECT_EQ(list, expected);
}

TEST(Collation, Compare)
{
    // Zero means the collator treats names differing only in case as equal.
    EXPECT_EQ(CompareCollated("Readme.TXT", "readme.txt"), 0);
    // Negative although plain byte order would put Banana first.
    EXPECT_LT(CompareCollated("apple", "Banana"), 0); // bytewise "B" < "a"
    EXPECT_GT(CompareCollated("é", "e"), 0);
    EXPECT_EQ(CompareCollated("", ""), 0);
}

TEST(Collation, ToleratesInvalidUtf8)
{
    // Invalid UTF-8 must neither throw nor drop entries: all five remain and the empty string
    // still sorts first.
    std::vector<std::string> list = {"\xFF\xFE", "b", "\xE3\x81", "a", ""};
    SortByCollation(list);
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0], "");
    // A stray byte must not compare equal to ordinary text.
    EXPECT_NE(CompareCollated("\xFF", "a"), 0);
}

TEST(Collation, LocaleFromEnvironment)
{
    const char* names[] = {"LC_ALL", "LC_COLLATE", "LANG"};
    // Each entry keeps a variable's text and whether it was set at all, so an unset variable is
    // unset again rather than set empty.
    std::vector<std::pair<std::string, bool>> saved;
    for (const char* n : names) {
        const char* v = std::getenv(n);
        saved.emplace_back(v ? v : "", v != nullptr);
    }
    struct Case { const char* All; const char* Collate; const char* Lang; const char* Expected; };
    // C, POSIX and C.UTF-8 give the empty name; an empty variable counts as unset; LC_ALL outranks
    // LC_COLLATE, which outranks LANG; codeset and @modifier are dropped.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, ""},
        {"C", nullptr, "ja_JP.UTF-8", ""},
        {"POSIX", nullptr, nullptr, ""},
        {"C.UTF-8", nullptr, nullptr, ""},
        {"", "", "ja_JP.UTF-8", "ja_JP"},
        {nullptr, "de_DE.UTF-8@euro", "ja_JP.UTF-8", "de_DE"},
        {"fr_FR", "de_DE", "ja_JP", "fr_FR"},
        {nullptr, nullptr, "sv_SE.utf8", "sv_SE"},
    };
    for (const Case& c : cases) {
        const char* values[] = {c.All, c.Collate, c.Lang};
        for (int i = 0; i < 3; ++i) {
            if (values[i])
                ::setenv(names[i], values[i], 1);
            else
                ::unsetenv(names[i]);
        }
        EXPECT_EQ(CollationLocaleFromEnvironment(), c.Expected)
            << (c.All ? c.All : "-") << " " << (c.Collate ? c.Collate : "-") << " " << (c.Lang ? c.Lang : "-");
    }
    // EXPECT_EQ does not leave the test on failure, so this restore always runs.
    for (int i = 0; i < 3; ++i) {
        if (saved[i].second)
            ::setenv(names[i], saved[i].first.c_str(), 1);
        else
            ::unsetenv(names[i]);
    }
}

} // namespace
