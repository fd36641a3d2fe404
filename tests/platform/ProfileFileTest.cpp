/*
 * Exercises the INI-style settings reader and writer against real files in a scratch folder and
 * against text held in memory. Reads are checked for integer parsing, trimming, quote stripping,
 * buffer-size cuts, defaults and case-insensitive lookup of sections and keys. Writes are checked
 * to change only the affected line while keeping line endings, byte-order mark, file mode and
 * symbolic links, and to store CP932 or UTF-16 input as UTF-8. Forked processes check that a
 * killed writer leaves only the lock file and that concurrent writers lose no key; settings-path
 * choice and key deletion are covered too.
 */
#include "platform/CodePage.h"
#include "platform/ProfileFile.h"
#include "platform/SettingsLocation.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>
#include <unistd.h>

namespace {

// Built once when the test binary starts and shared by the buffer-cut and CP932 tests, which need
// a multi-byte code-page value.
const std::string kGothic = AnsiFromNative("ＭＳ ゴシック"); // CP932 bytes

// Values are written as text and read back as integers with a default of 99, which no case
// expects, so a silent fallback would fail the test; the string read checks that the stored text
// is unchanged. 2147483647 is the largest int, so it must parse without overflow.
TEST(ProfileFile, IntegersRoundTrip)
{
    TTestFolder dir;
    ProfileFile ini(dir / "qorva.ini");
    struct Case { const char* Section; const char* Key; const char* Stored; int Expected; };
    const Case cases[] = {
        {"GroupBox1", "ComboBox1", "1", 1},
        {"GroupBox1", "RadioButton2", "0", 0},
        {"GroupBox2", "FntSizeConbo", "6", 6},
        {"GroupBox3", "CheckBox2", "5", 5},
        {"GroupBox5", "ComboBox4", "-1", -1},
        {"frmMain", "Left", "-20", -20},
        {"frmMain", "Top", "2147483647", 2147483647},
    };
    // ASSERT stops at the first failed write, since the reads below would then only report noise.
    for (const Case& c : cases)
        ASSERT_TRUE(ini.WriteString(c.Section, c.Key, c.Stored)) << c.Key;
    for (const Case& c : cases) {
        EXPECT_EQ(ini.ReadInteger(c.Section, c.Key, 99), c.Expected) << c.Key;
        EXPECT_EQ(ini.ReadString(c.Section, c.Key, "", 500), c.Stored) << c.Key;
    }
}

// The file is written raw so that the test controls spacing, quoting and a key containing blanks.
// The expectations show the integer rules: a leading number is parsed up to the first non-digit
// ("12abc" gives 12), text without digits or a lone sign gives 0, and only an empty, all-blank or
// empty-quoted value or an absent key gives the default.
TEST(ProfileFile, IntegerParsing)
{
    TTestFolder dir;
    WriteFileBytes(dir / "a.ini", "[S]\n"
                                     "Plain=42\n"
                                     "Trailing=12abc\n"
                                     "Word=abc\n"
                                     "Empty=\n"
                                     "Blanks=   \n"
                                     "Padded=  -7  \n"
                                     "Quoted=\"5\"\n"
                                     "EmptyQuotes=''\n"
                                     "Plus=+3\n"
                                     "Sign=-\n"
                                     "Wrapped=4294967297\n"
                                     " Spaced Key = 8\n");
    ProfileFile ini(dir / "a.ini");
    struct Case { const char* Key; int Expected; };
    // "Wrapped" expects 1: 4294967297 is 4294967296 + 1, so the value is taken modulo 2^32 rather
    // than clamped.
    const Case cases[] = {
        {"Plain", 42},     {"plain", 42},      {"Trailing", 12},   {"Word", 0},
        {"Empty", -1},     {"Blanks", -1},     {"Padded", -7},     {"Quoted", 5},
        {"EmptyQuotes", -1}, {"Plus", 3},      {"Sign", 0},        {"Wrapped", 1},
        {"Spaced Key", 8}, {"Absent", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.ReadInteger("S", c.Key, -1), c.Expected) << c.Key;
    // Lookup ignores case in both the section name and the key.
    EXPECT_EQ(ini.ReadInteger("s", "PLAIN", -1), 42);
    // A key found only in another section does not count; the default comes back.
    EXPECT_EQ(ini.ReadInteger("Other", "Plain", 50), 50);
    // A file that does not exist reads as empty, giving the default without error.
    EXPECT_EQ(ProfileFile(dir / "missing.ini").ReadInteger("S", "Plain", 50), 50);
}

// The buffer size counts a terminating byte, so a buffer of 500 returns at most 499 bytes. The
// expectations also show trimming of outer blanks, stripping of one matching pair of quotes after
// trimming (mismatched quotes stay), and the characters = ; # [ ] passing through unchanged inside
// a value.
TEST(ProfileFile, TextsRoundTrip)
{
    TTestFolder dir;
    ProfileFile ini(dir / "qorva.ini");
    const std::string japanese = AnsiFromNative("ヘッダー：表示 ｶﾅ");
    // With a 500-byte buffer only 499 of these come back (Edit8).
    const std::string long500(500, 'x');
    // 498 single bytes, then a two-byte character over the cut at 499.
    const std::string splitAtCut = std::string(498, 'y') + AnsiFromNative("表");
    // Text of any script travels escaped; an escaped character is never cut.
    const std::string anyScript = AnsiFromNative("Café ✓ € Ωμέγα 😀");
    // 496 bytes plus an escaped character that does not fit in the remaining 3 usable bytes, so
    // Edit14 expects the escape dropped whole.
    const std::string escapeAtCut = std::string(496, 'z') + AnsiFromNative("✓");
    struct Case { const char* Key; std::string Stored; size_t Buffer; std::string Expected; };
    // Edit9: the two-byte character would need bytes 498 and 499 of a 499-byte limit, so it is
    // dropped and 498 'y' remain.
    const Case cases[] = {
        {"Edit1", japanese, 500, japanese},
        {"Edit2", " ", 255, ""},
        {"Edit3", "  padded  ", 255, "padded"},
        {"Edit4", "\"double\"", 255, "double"},
        {"Edit5", "'single'", 255, "single"},
        {"Edit6", "\"mixed'", 255, "\"mixed'"},
        {"Edit7", "\" keep inner blanks \"", 255, " keep inner blanks "},
        {"Edit8", long500, 500, std::string(499, 'x')},
        {"Edit9", splitAtCut, 500, std::string(498, 'y')},
        {"Edit10", std::string(250, 't'), 255, std::string(250, 't')},
        {"Edit11", "a=b;c#d [e]", 255, "a=b;c#d [e]"},
        {"Edit12", "", 500, ""},
        {"Edit13", anyScript, 255, anyScript},
        {"Edit14", escapeAtCut, 500, std::string(496, 'z')},
    };
    for (const Case& c : cases)
        ASSERT_TRUE(ini.WriteString("GroupBox8", c.Key, c.Stored)) << c.Key;
    for (const Case& c : cases)
        EXPECT_EQ(ini.ReadString("GroupBox8", c.Key, "default", c.Buffer), c.Expected) << c.Key;
    // The file itself is UTF-8.
    EXPECT_NE(ReadFileBytes(dir / "qorva.ini").find("Edit1=ヘッダー：表示 ｶﾅ\n"), std::string::npos);
    // Text read back in code-page bytes is stored in the file as UTF-8, checked here by searching
    // the raw bytes.
    EXPECT_NE(ReadFileBytes(dir / "qorva.ini").find("Edit13=Café ✓ € Ωμέγα 😀\n"), std::string::npos);
}

// The default is subject to the same trimming and buffer cut as a stored value.
TEST(ProfileFile, DefaultsAndBuffers)
{
    TTestFolder dir;
    ProfileFile ini(dir / "qorva.ini");
    EXPECT_EQ(ini.ReadString("GroupBox3", "Edit1", "", 500), "");
    EXPECT_EQ(ini.ReadString("GroupBox3", "Edit1", "abc  ", 500), "abc");
    // A buffer of 4 leaves room for 3 bytes, yet only 2 come back, so the cut does not split a
    // multi-byte character of the default.
    EXPECT_EQ(ini.ReadString("GroupBox3", "Edit1", kGothic, 4), std::string(kGothic, 0, 2));
    // Buffers of 0 and 1 leave no room for any text and give an empty string.
    EXPECT_EQ(ini.ReadString("GroupBox3", "Edit1", "abc", 0), "");
    EXPECT_EQ(ini.ReadString("GroupBox3", "Edit1", "abc", 1), "");
    ASSERT_TRUE(ini.WriteString("GroupBox3", "Edit1", "value"));
    // Buffer 3 leaves 2 usable bytes of "value".
    EXPECT_EQ(ini.ReadString("GroupBox3", "Edit1", "abc", 3), "va");
    // An empty value is present: a string read gives it, not the default.
    ASSERT_TRUE(ini.WriteString("GroupBox3", "Edit1", ""));
    EXPECT_EQ(ini.ReadString("GroupBox3", "Edit1", "abc", 500), "");
}

// The file mixes a comment line, a blank line, a '#' note, differently cased section headers, a
// line without '=' and a last line without a line end, all of which must survive untouched.
TEST(ProfileFile, WriteKeepsEverythingElse)
{
    TTestFolder dir;
    const std::string path = dir / "qorva.ini";
    WriteFileBytes(path, "; settings of the program\n"
                            "[GroupBox1]\n"
                            "ComboBox1 = 3\n"
                            "RadioButton1=1\n"
                            "\n"
                            "# a note before the next section\n"
                            "[GROUPBOX2]\n"
                            "FntBold=0\n"
                            "stray line without equals\n"
                            "[groupbox1]\n"
                            "Late=9");
    ProfileFile ini(path);
    ASSERT_TRUE(ini.WriteString("groupbox1", "COMBOBOX1", "1"));  // in place, spelling kept
    ASSERT_TRUE(ini.WriteString("GroupBox1", "RadioButton2", "0")); // end of the first section
    ASSERT_TRUE(ini.WriteString("GroupBox1", "Late", "10"));        // found in the repeated section
    ASSERT_TRUE(ini.WriteString("frmMain", "Left", "-5"));          // new section at the end
    // "ComboBox1 = 1" keeps the blanks around '=', RadioButton2 goes right after the last key line
    // of the first section (before the blank line), the repeated section's Late gets its line end,
    // and the new section follows a blank line.
    EXPECT_EQ(ReadFileBytes(path), "; settings of the program\n"
                                      "[GroupBox1]\n"
                                      "ComboBox1 = 1\n"
                                      "RadioButton1=1\n"
                                      "RadioButton2=0\n"
                                      "\n"
                                      "# a note before the next section\n"
                                      "[GROUPBOX2]\n"
                                      "FntBold=0\n"
                                      "stray line without equals\n"
                                      "[groupbox1]\n"
                                      "Late=10\n"
                                      "\n"
                                      "[frmMain]\n"
                                      "Left=-5\n");
    // Reads after the writes see the new values through a differently cased section name.
    EXPECT_EQ(ini.ReadInteger("GroupBox1", "ComboBox1", 0), 1);
    EXPECT_EQ(ini.ReadInteger("GroupBox1", "RadioButton2", 7), 0);
    EXPECT_EQ(ini.ReadInteger("frmMain", "Left", 50), -5);
}

// A key added to the last section is given CRLF to match the file, and the missing final line end
// is supplied as CRLF too.
TEST(ProfileFile, WriteKeepsCrlfAndMissingLastLineEnd)
{
    TTestFolder dir;
    const std::string path = dir / "qorva.ini";
    WriteFileBytes(path, "[A]\r\nX=1\r\n[B]\r\nY=2");
    ProfileFile ini(path);
    ASSERT_TRUE(ini.WriteString("B", "Z", "3"));
    ASSERT_TRUE(ini.WriteString("A", "X", "4"));
    EXPECT_EQ(ReadFileBytes(path), "[A]\r\nX=4\r\n[B]\r\nY=2\r\nZ=3\r\n");
    EXPECT_EQ(ini.ReadInteger("B", "Y", 0), 2);
}

// Line breaks in a value must not let it inject a section header or key line into the file.
TEST(ProfileFile, ValueCannotAddLines)
{
    TTestFolder dir;
    ProfileFile ini(dir / "qorva.ini");
    ASSERT_TRUE(ini.WriteString("GroupBox3", "Edit1", "a\n[GroupBox1]\r\nComboBox1=4"));
    // The injected "ComboBox1=4" is not a real key, so the default 1 comes back.
    EXPECT_EQ(ini.ReadInteger("GroupBox1", "ComboBox1", 1), 1);
    // Each of '\n' and '\r' becomes one blank, so "\r\n" reads back as two blanks.
    EXPECT_EQ(ini.ReadString("GroupBox3", "Edit1", "", 500), "a [GroupBox1]  ComboBox1=4");
    // A ']' in a section name, an '=' in a key and an empty key are refused rather than written.
    EXPECT_FALSE(ini.WriteString("Group]Box", "Key", "1"));
    EXPECT_FALSE(ini.WriteString("GroupBox", "Key=1", "1"));
    EXPECT_FALSE(ini.WriteString("GroupBox", "", "1"));
}

// FromText keeps the text in memory only; the same reads and writes apply and Text() gives the
// result.
TEST(ProfileFile, TextInMemoryReadsAndWritesLikeAFile)
{
    const std::string title = AnsiFromNative("表題ソ");
    ProfileFile ini = ProfileFile::FromText("[A]\r\nX=1\r\n[GroupBox8]\r\nEdit2=" + title + "\r\n");
    EXPECT_EQ(ini.ReadInteger("a", "x", 0), 1);
    EXPECT_EQ(ini.ReadString("GroupBox8", "Edit2", "", 255), title);
    ASSERT_TRUE(ini.WriteString("A", "Y", "2"));
    ASSERT_TRUE(ini.WriteString("B", "Z", "a\nb"));
    // After a write Text() holds UTF-8 even though the input held code-page bytes; the new section
    // follows a blank line and uses CRLF like the rest.
    EXPECT_EQ(ini.Text(), "[A]\r\nX=1\r\nY=2\r\n[GroupBox8]\r\nEdit2=表題ソ\r\n\r\n[B]\r\nZ=a b\r\n");
    EXPECT_FALSE(ini.WriteString("B", "", "1"));
}

// The file holds code-page bytes, not UTF-8, and the read must return them unaltered.
TEST(ProfileFile, ReadsCp932File)
{
    TTestFolder dir;
    const std::string path = dir / "qorva.ini";
    const std::string title = AnsiFromNative("表題ソ"); // "ソ" and "表" end in 0x5C
    WriteFileBytes(path, "[GroupBox8]\r\nEdit2=" + title + "\r\n[GroupBox2]\r\nFntNameConbo=1\r\n");
    ProfileFile ini(path);
    EXPECT_EQ(ini.ReadString("GroupBox8", "Edit2", "", 255), title);
    EXPECT_EQ(ini.ReadInteger("GroupBox2", "FntNameConbo", 0), 1);
    // A write stores the whole file as UTF-8, the Japanese text intact.
    ASSERT_TRUE(ini.WriteString("GroupBox8", "Edit3", kGothic));
    // Edit2, left untouched by the write, is converted to UTF-8 along with the new key.
    EXPECT_EQ(ReadFileBytes(path),
              "[GroupBox8]\r\nEdit2=表題ソ\r\nEdit3=ＭＳ ゴシック\r\n[GroupBox2]\r\nFntNameConbo=1\r\n");
    // Reads after the conversion still give code-page bytes for both keys.
    EXPECT_EQ(ini.ReadString("GroupBox8", "Edit2", "", 255), title);
    EXPECT_EQ(ini.ReadString("GroupBox8", "Edit3", "", 255), kGothic);
}

// The mark must not hide the first section header from the reader, and a write must put it back in
// front.
TEST(ProfileFile, ByteOrderMarkIsKept)
{
    TTestFolder dir;
    const std::string path = dir / "qorva.ini";
    WriteFileBytes(path, "\xEF\xBB\xBF[A]\nX=1\n");
    ProfileFile ini(path);
    EXPECT_EQ(ini.ReadInteger("A", "X", 0), 1);
    ASSERT_TRUE(ini.WriteString("A", "X", "2"));
    EXPECT_EQ(ReadFileBytes(path), "\xEF\xBB\xBF[A]\nX=2\n");
}

// The path has two folder levels that do not exist yet; the first write must create them.
TEST(ProfileFile, WriteCreatesFoldersAndKeepsMode)
{
    TTestFolder dir;
    const std::string path = dir / "config/qorva/qorva.ini";
    ProfileFile ini(path);
    ASSERT_TRUE(ini.WriteString("TabSheet4", "CheckBox15", "1"));
    EXPECT_EQ(ini.ReadInteger("TabSheet4", "CheckBox15", 0), 1);

    ::chmod(path.c_str(), 0640);
    // The mode set with chmod must survive a second write.
    ASSERT_TRUE(ini.WriteString("TabSheet4", "CheckBox16", "0"));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // Only the permission bits are compared; the file-type bits are masked off.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // No temporary sibling is left behind; the writers' lock file stays.
    EXPECT_EQ(EntryNames(dir / "config/qorva"), (std::vector<std::string>{".qorva.ini.lock", "qorva.ini"}));
}

// UTF-16 bytes of Units, little- or big-endian, after their mark.
std::string Utf16Bytes(const std::u16string& Units, bool Big)
{
    // Each UTF-16 unit is split into high and low byte after the mark for the chosen order; u'A'
    // (0x0041) gives 00 41 big-endian and 41 00 little-endian.
    std::string out = Big ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t u : Units) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out += Big ? hi : lo;
        out += Big ? lo : hi;
    }
    return out;
}

TEST(ProfileFile, Utf16FilesAreReadByTheirMark)
{
    TTestFolder dir;
    // The text goes from native through code-page bytes to UTF-16, so the Japanese value matches
    // what AnsiFromNative gives on reading.
    const std::u16string text = Utf16FromAnsi(AnsiFromNative("[GroupBox3]\r\nEdit1=ヘッダー\r\nCheckBox2=0\r\n"));
    for (const bool big : {false, true}) {
        SCOPED_TRACE(big ? "big-endian" : "little-endian");
        WriteFileBytes(dir / "u16.ini", Utf16Bytes(text, big));
        ProfileFile ini(dir / "u16.ini");
        EXPECT_EQ(ini.ReadInteger("GroupBox3", "CheckBox2", 1), 0);
        EXPECT_EQ(ini.ReadString("GroupBox3", "Edit1", "", 500), AnsiFromNative("ヘッダー"));
        // A write keeps every key (the file is UTF-8 afterwards).
        ASSERT_TRUE(ini.WriteString("GroupBox3", "CheckBox3", "0"));
        // The rewritten file has no byte-order mark and is plain UTF-8.
        EXPECT_EQ(ReadFileBytes(dir / "u16.ini"),
                  "[GroupBox3]\r\nEdit1=ヘッダー\r\nCheckBox2=0\r\nCheckBox3=0\r\n");

        // In memory too: a surrogate pair is one character, an unpaired
        // surrogate becomes U+FFFD, an odd last byte is dropped.
        ProfileFile memory = ProfileFile::FromText(
            Utf16Bytes(u"[A]\nX=\xD83D\xDE00\xDC00\n", big) + "\x01");
        // A write is done first so that Text() gives the converted UTF-8 form checked below.
        ASSERT_TRUE(memory.WriteString("A", "Y", "1"));
        EXPECT_EQ(memory.Text(), "[A]\nX=\U0001F600\uFFFD\nY=1\n");
    }
}

// The 4 MiB value makes each rewrite slow enough that the kill is likely to land inside one.
TEST(ProfileFile, KilledWriterLeavesNothingBehind)
{
    TTestFolder dir;
    const std::string path = dir / "qorva.ini";
    const std::string big(4 << 20, 'x'); // each write takes a while
    ASSERT_TRUE(ProfileFile(path).WriteString("S", "Big", big));
    const pid_t child = ::fork();
    // The child writes an ever-growing Count forever; it never leaves the loop and ends only when
    // the parent kills it.
    if (child == 0) {
        ProfileFile ini(path);
        for (int i = 1;; ++i)
            ini.WriteString("S", "Count", std::to_string(i));
    }
    // Killed during one of its writes, after a few have gone through.
    ProfileFile ini(path);
    // Polls at most 10000 times at 1 ms (about 10 seconds) until the child has finished at least 3
    // writes.
    for (int tries = 0; tries < 10000 && ini.ReadInteger("S", "Count", 0) < 3; ++tries)
        ::usleep(1000);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);

    // Only the lock file and the settings file remain, with no half-written copy beside them.
    EXPECT_EQ(EntryNames(dir.Path()), (std::vector<std::string>{".qorva.ini.lock", "qorva.ini"}));
    // The lock went with the writer; the file is whole.
    ASSERT_TRUE(ini.WriteString("S", "After", "1"));
    // The buffer is one byte larger than the value so that the full 4 MiB fit beside the
    // terminator.
    EXPECT_EQ(ini.ReadString("S", "Big", "", big.size() + 1), big);
    EXPECT_GE(ini.ReadInteger("S", "Count", 0), 3);
}

// Four processes each write 25 keys into their own section at once; a write that ignored another's
// change would lose keys.
TEST(ProfileFile, WritersAtOnceLoseNoKey)
{
    TTestFolder dir;
    const std::string path = dir / "qorva.ini";
    constexpr int kWriters = 4, kKeys = 25;
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t child = ::fork();
        if (child == 0) {
            ProfileFile ini(path);
            bool ok = true;
            for (int k = 0; k < kKeys; ++k)
                ok = ini.WriteString("W" + std::to_string(w), "K" + std::to_string(k), "1") && ok;
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child exits with 0 only if every one of its writes succeeded; _exit above ends it
        // without running destructors or exit handlers copied from the parent.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ProfileFile ini(path);
    int missing = 0;
    for (int w = 0; w < kWriters; ++w)
        for (int k = 0; k < kKeys; ++k)
            missing += ini.ReadInteger("W" + std::to_string(w), "K" + std::to_string(k), 0) != 1;
    EXPECT_EQ(missing, 0);
}

TEST(ProfileFile, WritesThroughSymbolicLink)
{
    TTestFolder dir;
    WriteFileBytes(dir / "real.ini", "[A]\nX=1\n");
    ASSERT_EQ(::symlink((dir / "real.ini").c_str(), (dir / "link.ini").c_str()), 0);
    ProfileFile ini(dir / "link.ini");
    ASSERT_TRUE(ini.WriteString("A", "X", "2"));
    // The link stays a link and the write lands in its target.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.ini"));
    EXPECT_EQ(ReadFileBytes(dir / "real.ini"), "[A]\nX=2\n");
}

TEST(ProfileFile, UnreadableFileIsNotReplaced)
{
    TTestFolder dir;
    std::filesystem::create_directory(dir / "qorva.ini"); // a folder in the file's place
    ProfileFile ini(dir / "qorva.ini");
    // A folder in the file's place cannot be read, so the write fails instead of replacing it, and
    // reads give the default.
    EXPECT_FALSE(ini.WriteString("A", "X", "1"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "qorva.ini"));
    EXPECT_EQ(ini.ReadInteger("A", "X", 7), 7);
}

TEST(SettingsLocation, BesideProgramOrInConfigFolder)
{
    TTestFolder dir;
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    // Copied, because a later setenv may invalidate the pointer getenv returned.
    std::string saved = oldXdg ? oldXdg : "";
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("XDG_CONFIG_HOME", (dir / "xdg").c_str(), 1);

    // A writable program folder without the file is not used (nor created in).
    std::filesystem::create_directory(dir / "bin");
    // With XDG_CONFIG_HOME set, the fallback path is qorva/qorva.ini beneath it.
    EXPECT_EQ(SettingsPathFor(dir / "bin"), dir / "xdg/qorva/qorva.ini");
    EXPECT_FALSE(std::filesystem::exists(dir / "bin/qorva.ini"));
    // One already there (a portable copy) is used.
    dir.Write("bin/qorva.ini", "[GroupBox1]\nComboBox1=0\n");
    EXPECT_EQ(SettingsPathFor(dir / "bin"), dir / "bin/qorva.ini");
    EXPECT_EQ(SettingsPathFor(dir / "absent"), dir / "xdg/qorva/qorva.ini");
    ::setenv("XDG_CONFIG_HOME", "relative/path", 1); // not absolute: ignored
    ::setenv("HOME", dir.Path().c_str(), 1);
    // The relative XDG_CONFIG_HOME is ignored, so the path falls back to .config under HOME.
    EXPECT_EQ(SettingsPathFor(dir / "absent"), dir / ".config/qorva/qorva.ini");

    // Both variables are restored before the last checks, which use the real environment.
    if (oldXdg)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", savedHome.c_str(), 1);
    EXPECT_FALSE(ProgramFolder().empty());
    EXPECT_EQ(DefaultSettingsPath(), SettingsPathFor(ProgramFolder()));
}

// Removing a key takes its line only; a missing key or section is no error,
// in a file as in memory.
TEST(ProfileFile, DeleteKeyRemovesOnlyItsLine)
{
    TTestFolder dir;
    const std::string path = dir / "qorva.ini";
    const std::string text = "[PageSetup]\nHeaderLeft={file}\nColumns=2\n[Other]\nHeaderLeft=x\n";
    WriteFileBytes(path, text);
    ProfileFile ini(path);
    // Section and key match without regard to case, and only the first section's HeaderLeft goes.
    ASSERT_TRUE(ini.DeleteKey("pagesetup", "HEADERLEFT"));
    EXPECT_EQ(ReadFileBytes(path), "[PageSetup]\nColumns=2\n[Other]\nHeaderLeft=x\n");
    EXPECT_FALSE(ini.HasKey("PageSetup", "HeaderLeft"));
    EXPECT_TRUE(ini.DeleteKey("PageSetup", "Missing"));
    EXPECT_TRUE(ini.DeleteKey("NoSection", "Key"));
    EXPECT_EQ(ReadFileBytes(path), "[PageSetup]\nColumns=2\n[Other]\nHeaderLeft=x\n");
    // The same text in memory loses the other section's HeaderLeft, its last line.
    ProfileFile memory = ProfileFile::FromText(text);
    ASSERT_TRUE(memory.DeleteKey("Other", "HeaderLeft"));
    EXPECT_EQ(memory.Text(), "[PageSetup]\nHeaderLeft={file}\nColumns=2\n[Other]\n");
}

} // namespace
