/*
 * Builds shell link (.lnk) files byte by byte in the Windows shell link layout, writes them into a
 * fresh folder and checks what ResolveShortcut makes of them. LinkContents picks the parts,
 * BuildLink lays out header, ID list, LinkInfo and string data in that order with little-endian
 * Put16, Put32 and Set32, and Resolved runs the reader. The tests cover which path wins,
 * normalisation, base path with suffix, names passed through and damaged files that give an empty
 * target.
 */
#include "platform/CodePage.h"
#include "TestFolder.h"
#include "app/m_Link.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace {

// What a fixture link holds. Texts are given in UTF-8 and stored as the link
// format wants them (CP932 or UTF-16LE).
struct LinkContents {
    bool Unicode = true;              // IsUnicode: string data in UTF-16
    bool IdList = true;               // a (dummy) LinkTargetIDList
    std::optional<std::string> Name;
    std::optional<std::string> Relative;
    std::optional<std::string> LocalBase;
    std::string Suffix;
    // Header size 0x24 adds offsets at 0x1C and 0x20 to UTF-16 copies of base path and suffix;
    // 0x1C leaves them out.
    bool UnicodeLinkInfo = false;     // LinkInfo header 0x24 with UTF-16 paths
};

void Put16(std::string& s, size_t v)
{
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8 & 0xFF);
}

void Put32(std::string& s, size_t v)
{
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16 & 0xFFFF);
}

void Set32(std::string& s, size_t at, size_t v)
{
    std::string b;
    Put32(b, v);
    s.replace(at, 4, b);
}

// UTF-8 -> UTF-16LE bytes (the fixtures hold valid UTF-8 only).
std::string Utf16(const std::string& utf8)
{
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char b = utf8[i];
        // The lead byte gives the length and the mask keeps its payload bits: for € (E2 82 AC) len
        // is 3, mask 0x0F gives 0x2, and two continuation bytes make 0x20AC.
        int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = len == 1 ? b : b & (0x7F >> len);
        for (int k = 1; k < len; ++k)
            c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += len;
        // Code points past 0xFFFF become surrogate pairs: U+1F600 less 0x10000 is 0xF600, giving
        // 0xD83D and 0xDE00.
        if (c >= 0x10000) {
            Put16(out, 0xD800 + ((c - 0x10000) >> 10));
            Put16(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            Put16(out, c);
        }
    }
    return out;
}

std::string BuildLink(const LinkContents& link)
{
    // Bits 0x01, 0x02, 0x04, 0x08 and 0x80 are the format's HasLinkTargetIDList, HasLinkInfo,
    // HasName, HasRelativePath and IsUnicode.
    uint32_t flags = 0;
    if (link.IdList)
        flags |= 0x01;
    if (link.LocalBase)
        flags |= 0x02;
    if (link.Name)
        flags |= 0x04;
    if (link.Relative)
        flags |= 0x08;
    if (link.Unicode)
        flags |= 0x80;

    std::string s;
    Put32(s, 0x4C);
    s += std::string("\x01\x14\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46", 16);
    Put32(s, flags);
    // After the 4-byte size, 16-byte class id and 4-byte flags, zeros fill the header to its fixed
    // 0x4C bytes.
    s.resize(0x4C, '\0'); // attributes, times, size, icon, show command, hot key, reserved

    if (link.IdList) {
        // One 20-byte item (its size 0x14, then 18 filler bytes) and a 2-byte zero terminator: 22
        // bytes, which the fault test counts on to find the LinkInfo.
        std::string items = "\x14\x00" + std::string(18, '\x1F') + std::string(2, '\0');
        Put16(s, items.size());
        s += items;
    }

    if (link.LocalBase) {
        size_t header = link.UnicodeLinkInfo ? 0x24 : 0x1C;
        std::string info(header, '\0');
        Set32(info, 4, header);
        Set32(info, 8, 0x01);
        Set32(info, 0x0C, info.size()); // VolumeID
        std::string volume;
        Put32(volume, 0x11);
        Put32(volume, 3);
        Put32(volume, 0x12345678);
        Put32(volume, 0x10);
        volume += '\0';
        info += volume;
        Set32(info, 0x10, info.size());
        info += AnsiFromNative(*link.LocalBase) + '\0';
        Set32(info, 0x18, info.size());
        info += AnsiFromNative(link.Suffix) + '\0';
        if (link.UnicodeLinkInfo) {
            // The ANSI fields lose what CP932 lacks; the UTF-16 ones keep it.
            Set32(info, 0x1C, info.size());
            info += Utf16(*link.LocalBase) + std::string(2, '\0');
            Set32(info, 0x20, info.size());
            info += Utf16(link.Suffix) + std::string(2, '\0');
        }
        Set32(info, 0, info.size());
        s += info;
    }

    // Each string is a 16-bit count, then its data; the count is in UTF-16 units when Unicode and
    // in CP932 bytes otherwise, so "a.txt" takes 2 + 10 bytes as Unicode.
    auto text = [&](const std::string& utf8) {
        if (link.Unicode) {
            std::string units = Utf16(utf8);
            Put16(s, units.size() / 2);
            s += units;
        } else {
            std::string ansi = AnsiFromNative(utf8);
            Put16(s, ansi.size());
            s += ansi;
        }
    };
    if (link.Name)
        text(*link.Name);
    if (link.Relative)
        text(*link.Relative);
    return s;
}

std::string Resolved(const std::string& path)
{
    // Seeded with "stale" so that an expected empty or unchanged result proves the reader wrote
    // the target.
    std::string target = "stale";
    ResolveShortcut(path, target);
    return target;
}

class Link : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directory(Dir / "links"); }

    std::string Write(const std::string& name, const std::string& bytes)
    {
        std::string path = Dir / ("links/" + name);
        TestFolder::Write(path, bytes);
        return path;
    }

    TestFolder Dir;
};

TEST_F(Link, RelativePathWinsOverLocalBase)
{
    for (bool unicode : {true, false}) {
        LinkContents link;
        link.Unicode = unicode;
        link.Name = "説明";
        link.Relative = "..\\資料\\表ソ.txt"; // "表" and "ソ" end in 0x5C in CP932
        link.LocalBase = "C:\\Users\\me\\資料\\表ソ.txt";
        // The expected path is the relative one taken from the link's folder (links/..), with the
        // 0x5C trail bytes of 表 and ソ kept inside the names.
        EXPECT_EQ(Resolved(Write("a.lnk", BuildLink(link))), Dir / "資料/表ソ.txt") << unicode;
    }
}

TEST_F(Link, RelativePathsAreNormalised)
{
    struct Case { const char* Relative; std::string Expected; };
    const Case cases[] = {
        {".\\a.txt", Dir / "links/a.txt"},
        {"a.txt", Dir / "links/a.txt"},
        {"..\\..\\x\\.\\y\\..\\b.txt", std::filesystem::path(Dir.Path()).parent_path().string() + "/x/b.txt"},
        {"sub\\", Dir / "links/sub"},
    };
    for (const Case& c : cases) {
        LinkContents link;
        link.Relative = c.Relative;
        EXPECT_EQ(Resolved(Write("r.lnk", BuildLink(link))), c.Expected) << c.Relative;
    }
}

TEST_F(Link, LinkGivenByRelativePath)
{
    LinkContents link;
    link.Relative = "..\\b.txt";
    std::string path = Write("rel.lnk", BuildLink(link));
    std::error_code ec;
    // The link is named relative to the working folder and its target stays relative too:
    // links/../b.txt becomes b.txt. The restore takes an error code, so it does not throw.
    auto old = std::filesystem::current_path();
    std::filesystem::current_path(Dir.Path());
    EXPECT_EQ(Resolved("links/rel.lnk"), "b.txt");
    std::filesystem::current_path(old, ec);
}

TEST_F(Link, LocalBasePath)
{
    struct Case { bool UnicodeInfo; bool IdList; const char* Base; const char* Suffix; const char* Expected; };
    // Backslashes become slashes, the ID list may be absent, ü and € survive through the UTF-16
    // LinkInfo copies, and a suffix is joined to the base path.
    const Case cases[] = {
        {false, true, "C:\\texts\\ソ.txt", "", "C:/texts/ソ.txt"},
        {false, false, "/home/me/a.txt", "", "/home/me/a.txt"},
        {true, true, "C:\\texts\\ü€.txt", "", "C:/texts/ü€.txt"},
        {false, true, "C:\\texts\\", "sub\\a.txt", "C:/texts/sub/a.txt"},
        {true, true, "D:\\", "表.txt", "D:/表.txt"},
    };
    for (const Case& c : cases) {
        LinkContents link;
        link.IdList = c.IdList;
        link.UnicodeLinkInfo = c.UnicodeInfo;
        link.LocalBase = c.Base;
        link.Suffix = c.Suffix;
        link.Name = "name";
        EXPECT_EQ(Resolved(Write("b.lnk", BuildLink(link))), c.Expected) << c.Base;
    }
}

TEST_F(Link, ExtensionInAnyCase)
{
    LinkContents link;
    link.Relative = "t.txt";
    for (const char* name : {"c.LNK", "d.Lnk"})
        EXPECT_EQ(Resolved(Write(name, BuildLink(link))), Dir / "links/t.txt") << name;
}

TEST_F(Link, OtherPathsPassThrough)
{
    // None of these is read as a link; each comes back as it came, the empty path included.
    for (const std::string path : {"/no/such/notes.txt", "relative.lnk.txt", "", "lnk", "表ソ"})
        EXPECT_EQ(Resolved(path), path);
}

TEST_F(Link, FaultsGiveEmptyTarget)
{
    LinkContents link;
    link.Name = "n";
    link.Relative = "a.txt";
    link.LocalBase = "C:\\a.txt";
    const std::string good = BuildLink(link);
    ASSERT_EQ(Resolved(Write("good.lnk", good)), Dir / "links/a.txt");

    // Every shorter prefix of a link lacks something the reader needs.
    for (size_t n = 0; n < good.size(); ++n)
        ASSERT_EQ(Resolved(Write("cut.lnk", good.substr(0, n))), "") << n;

    // Offset of the LinkInfo: the 0x4C header, the ID list's 2-byte size and its 22 bytes.
    const size_t info = 0x4C + 2 + 22; // LinkInfo after the ID list
    auto damaged = [&](size_t at, size_t value) {
        std::string bad = good;
        Set32(bad, at, value);
        return bad;
    };
    std::string badClsid = good;
    badClsid[5] = 0x15;
    std::string bigIdList = good;
    bigIdList[0x4C] = '\xFF';
    bigIdList[0x4D] = '\xFF';
    // Each case breaks one thing: a header size other than 0x4C, byte 5 inside the class id, sizes
    // or offsets beyond the file, and a 0xFFFF count for the relative path, whose count and UTF-16
    // text are the file's last 12 bytes.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"header size", damaged(0, 0x4D)},
        {"class id", badClsid},
        {"id list size", bigIdList},
        {"link info size", damaged(info, 0xFFFFFFF0)},
        {"link info header size", damaged(info + 4, 0x10)},
        {"base path offset", damaged(info + 0x10, 0x7FFFFFFF)},
        {"suffix offset", damaged(info + 0x18, 0xFFFFFFFF)},
        {"string count", good.substr(0, good.size() - 12) + "\xFF\xFF" + good.substr(good.size() - 10)},
        {"garbage", std::string(200, '\xAB')},
        {"text file", "[GroupBox1]\nComboBox1=1\n"},
    };
    for (const auto& [what, bytes] : cases)
        EXPECT_EQ(Resolved(Write("bad.lnk", bytes)), "") << what;

    // A base path that runs to the end of the LinkInfo without a zero byte.
    LinkContents base;
    base.LocalBase = "C:\\x.txt";
    std::string noZero = BuildLink(base);
    noZero.pop_back(); // the suffix's zero
    noZero.pop_back(); // the base path's zero... now part of the suffix
    // The LinkInfo size is rewritten to the shortened length, so the base path runs to its end
    // without a terminator.
    Set32(noZero, info, noZero.size() - info);
    EXPECT_EQ(Resolved(Write("nozero.lnk", noZero)), "");

    // A missing file and a folder named like a link give the empty target too.
    EXPECT_EQ(Resolved(Dir / "links/missing.lnk"), "");
    std::filesystem::create_directory(Dir / "links/folder.lnk");
    EXPECT_EQ(Resolved(Dir / "links/folder.lnk"), "");
}

// A name alone gives no relative path and no LinkInfo, so nothing local to resolve.
TEST_F(Link, LinkWithoutLocalTarget)
{
    LinkContents link;
    link.Name = "only a name";
    EXPECT_EQ(Resolved(Write("e.lnk", BuildLink(link))), "");
}

} // namespace
