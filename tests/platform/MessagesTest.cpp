// The message catalogues: choosing the language from the locale, looking a
// message up, filling in its arguments, and the system's error texts.
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>

namespace {

// Sets the locale variables for one case and restores them afterwards.
class TLocaleEnvironment {
public:
    // Saves and unsets all four locale variables before setting only those a case names, so
    // nothing from the outer environment takes part in the case.
    explicit TLocaleEnvironment(const std::map<std::string, std::string>& Values)
    {
        for (const char* Name : kNames) {
            // The getenv text is copied before unsetenv could invalidate it.
            if (const char* Old = std::getenv(Name))
                Saved_[Name] = Old;
            ::unsetenv(Name);
        }
        for (const auto& [Name, Value] : Values)
            ::setenv(Name.c_str(), Value.c_str(), 1);
    }
    ~TLocaleEnvironment()
    {
        // Clears everything first, so variables a case set but that were absent before end up
        // absent again.
        for (const char* Name : kNames)
            ::unsetenv(Name);
        for (const auto& [Name, Value] : Saved_)
            ::setenv(Name.c_str(), Value.c_str(), 1);
    }

private:
    // The variables that decide the message language, in gettext's order of priority.
    static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::map<std::string, std::string> Saved_;
};

// Restores "no language chosen" (the message ids) after a test.
class MessagesTest : public ::testing::Test {
protected:
    // Runs after each test, so a language chosen by SetUiLanguage does not carry into the next
    // test.
    void TearDown() override { ClearUiLanguage(); }
};

} // namespace

TEST_F(MessagesTest, LanguageFollowsTheLocaleVariablesAsGettextDoes)
{
    const struct {
        std::map<std::string, std::string> Environment;
        TUiLanguage Expected;
    } Cases[] = {
        {{}, TUiLanguage::ulEnglish},
        {{{"LANG", "C"}}, TUiLanguage::ulEnglish},
        {{{"LANG", "ja_JP.UTF-8"}}, TUiLanguage::ulJapanese},
        {{{"LANG", "ja"}}, TUiLanguage::ulJapanese},
        {{{"LANG", "jam_JM"}}, TUiLanguage::ulEnglish},
        {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}}, TUiLanguage::ulJapanese},
        {{{"LANG", "ja_JP.UTF-8"}, {"LC_ALL", "C"}}, TUiLanguage::ulEnglish},
        {{{"LANG", "ja_JP.UTF-8"}, {"LC_ALL", "fr_FR.UTF-8"}}, TUiLanguage::ulEnglish},
        // LC_ALL stands above LC_MESSAGES.
        {{{"LC_MESSAGES", "ja_JP.UTF-8"}, {"LC_ALL", "en_US.UTF-8"}}, TUiLanguage::ulEnglish},
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "ja:en"}}, TUiLanguage::ulJapanese},
        {{{"LANG", "ja_JP.UTF-8"}, {"LANGUAGE", "en_GB:ja"}}, TUiLanguage::ulEnglish},
        // gettext ignores LANGUAGE under the C locale.
        {{{"LANG", "C"}, {"LANGUAGE", "ja"}}, TUiLanguage::ulEnglish},
    };
    // jam_JM gives English because the language is matched as a whole code, not by prefix;
    // LANGUAGE counts only when the locale is not C, and an LC_ALL for an unsupported language
    // still gives English.
    for (const auto& Case : Cases) {
        TLocaleEnvironment Environment(Case.Environment);
        std::string Described;
        // Lists the case's variables so a failure names the environment that caused it.
        for (const auto& [Name, Value] : Case.Environment)
            Described += Name + "=" + Value + " ";
        EXPECT_EQ(LanguageFromEnvironment(), Case.Expected) << Described;
    }
}

TEST_F(MessagesTest, ArgumentsAreFilledInOnePass)
{
    const struct {
        const char* Text;
        std::vector<std::string> Args;
        const char* Expected;
    } Cases[] = {
        {"ファイル %1 を作成できません。%2", {"/x/y.pdf", "No such file"}, "ファイル /x/y.pdf を作成できません。No such file"},
        {"%2 then %1", {"a", "b"}, "b then a"},
        {"%1 keeps %2 of an argument", {"100%2", "x"}, "100%2 keeps x of an argument"},
        {"50% and %3 without an argument", {"a"}, "50% and %3 without an argument"},
        {"trailing %", {}, "trailing %"},
    };
    for (const auto& Case : Cases) {
        // FormatMessage takes a pointer and a count, so the strings are viewed as a contiguous
        // array of string_view.
        std::vector<std::string_view> Views(Case.Args.begin(), Case.Args.end());
        // Filling in happens in one pass: %2 inside an inserted argument stays literal, a number
        // with no argument and a lone % are copied unchanged.
        EXPECT_EQ(FormatMessage(Case.Text, Views.data(), Views.size()), Case.Expected);
    }
    // Tr converts a non-string argument such as 42 to its decimal text.
    EXPECT_EQ(Tr("%1 of %2", 42, std::string("100")), "42 of 100");
}

TEST_F(MessagesTest, CataloguesTranslateEitherWay)
{
    // Without a language: the message id itself.
    EXPECT_STREQ(Tr("値が不正です。").c_str(), "値が不正です。");
    // The English catalogue maps the Japanese message ids; an id it lacks comes back unchanged.
    SetUiLanguage(TUiLanguage::ulEnglish);
    EXPECT_EQ(Tr("値が不正です。"), "Invalid value.");
    // The system error text fills %2 like any other argument.
    EXPECT_EQ(Tr("ファイル %1 を作成できません。%2", "/x/y.pdf", SystemErrorText(ENOENT)),
              "Cannot create the file /x/y.pdf. No such file or directory");
    EXPECT_EQ(Tr("a message no catalogue has"), "a message no catalogue has");
    // The Japanese catalogue maps English ids the other way, and a Japanese id maps to itself.
    SetUiLanguage(TUiLanguage::ulJapanese);
    EXPECT_EQ(Tr("値が不正です。"), "値が不正です。");
    EXPECT_EQ(Tr("neither a file nor a folder (a FIFO, a device or a socket)"),
              "ファイルでもフォルダーでもない (FIFO、デバイスまたはソケット)");
}

TEST_F(MessagesTest, SystemErrorTextComesInTheChosenLanguage)
{
    SetUiLanguage(TUiLanguage::ulEnglish);
    EXPECT_EQ(SystemErrorText(ENOENT), "No such file or directory");
    SetUiLanguage(TUiLanguage::ulJapanese);
    // The Japanese error texts come from the C library's message catalogue, so the test is skipped
    // where that file is not installed.
    if (!std::ifstream("/usr/share/locale/ja/LC_MESSAGES/libc.mo"))
        GTEST_SKIP() << "libc-l10n is not installed";
    EXPECT_EQ(SystemErrorText(ENOENT), "そのようなファイルやディレクトリはありません");
    EXPECT_EQ(SystemErrorText(EACCES), "許可がありません");
}
