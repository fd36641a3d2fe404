#include "platform/ProfileFile.h"

#include "platform/AsciiCase.h"
#include "platform/CodePage.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/OutputFile.h"
#include "platform/EncodingDetection.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// What a read hands back: blanks trimmed, then one pair of matching quotes.
std::string_view ReadableValue(std::string_view raw)
{
    std::string_view v = Trim(raw);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}


// Names are passed as ANSI; plain ASCII needs no conversion.
std::string NativeName(std::string_view ansi)
{
    for (char c : ansi)
        if (static_cast<unsigned char>(c) >= 0x80)
            return NativeFromAnsi(ansi);
    return std::string(ansi);
}

} // namespace

// The parsed text is shared by snapshots, so it lives outside the unnamed
// namespace.
namespace ProfileParsing {

enum class LineKind { Other, Section, Key };

struct Line {
    size_t Begin = 0;      // first byte of the line
    size_t End = 0;        // end of its text, before "\r\n" or "\n"
    size_t Next = 0;       // start of the following line
    LineKind Kind = LineKind::Other;
    std::string_view Name; // section or key name, trimmed
    size_t ValueBegin = 0; // for a key: first byte after "=" and its blanks
};

// The file's text in UTF-8, split into lines. A leading byte-order mark is
// kept in the text but is not part of the first line's name.
struct ParsedFile {
    std::string Text;
    std::vector<Line> Lines;
    bool Crlf = false;

    void Parse()
    {
        size_t pos = Text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
        bool first = true;
        while (pos < Text.size()) {
            Line line;
            line.Begin = pos;
            size_t nl = Text.find('\n', pos);
            line.Next = nl == std::string::npos ? Text.size() : nl + 1;
            line.End = nl == std::string::npos ? Text.size() : nl;
            if (line.End > line.Begin && Text[line.End - 1] == '\r') {
                --line.End;
                if (first)
                    Crlf = true;
            }
            if (nl != std::string::npos)
                first = false;
            Classify(line);
            Lines.push_back(line);
            pos = line.Next;
        }
    }

    void Classify(Line& line) const
    {
        std::string_view text(Text.data() + line.Begin, line.End - line.Begin);
        std::string_view t = Trim(text);
        if (t.empty() || t.front() == ';' || t.front() == '#')
            return;
        if (t.front() == '[') {
            size_t close = t.find(']');
            if (close == std::string_view::npos)
                return;
            line.Kind = LineKind::Section;
            line.Name = Trim(t.substr(1, close - 1));
            return;
        }
        size_t eq = text.find('=');
        if (eq == std::string_view::npos)
            return;
        line.Kind = LineKind::Key;
        line.Name = Trim(text.substr(0, eq));
        size_t v = eq + 1;
        while (v < text.size() && IsBlank(text[v]))
            ++v;
        line.ValueBegin = line.Begin + v;
    }

    std::string_view Value(const Line& line) const
    {
        return std::string_view(Text.data() + line.ValueBegin, line.End - line.ValueBegin);
    }

    const char* Eol() const { return Crlf ? "\r\n" : "\n"; }
};

} // namespace ProfileParsing

namespace {

using ProfileParsing::Line;
using ProfileParsing::LineKind;
using ProfileParsing::ParsedFile;

// Where a key lives, or where it would go.
struct Lookup {
    std::optional<size_t> KeyLine;     // the key's line
    std::optional<size_t> SectionLine; // the first section of that name
    size_t InsertAfter = 0;            // last key (or the header) of that section
};

Lookup Find(const ParsedFile& file, std::string_view section, std::string_view key)
{
    Lookup found;
    bool inSection = false; // in any section of the name
    bool inFirst = false;   // in the first one, where new keys go
    for (size_t i = 0; i < file.Lines.size(); ++i) {
        const Line& line = file.Lines[i];
        if (line.Kind == LineKind::Section) {
            inSection = EqualsIgnoringCase(line.Name, section);
            inFirst = inSection && !found.SectionLine;
            if (inFirst) {
                found.SectionLine = i;
                found.InsertAfter = i;
            }
        } else if (line.Kind == LineKind::Key && inSection) {
            if (inFirst)
                found.InsertAfter = i;
            if (!found.KeyLine && EqualsIgnoringCase(line.Name, key))
                found.KeyLine = i;
        }
    }
    return found;
}

// Reads the whole file. nullopt when it exists but cannot be read; an empty
// text when it does not exist.
std::optional<std::string> ReadFileText(const std::string& path, bool& exists,
                                        int* error = nullptr)
{
    int openError = 0;
    std::optional<std::string> data = ReadRegularFile(path, SIZE_MAX, &openError);
    if (error)
        *error = openError; // 0: no regular file, or a read failed
    exists = data || !(openError == ENOENT || openError == ENOTDIR);
    if (!exists)
        return std::string();
    return data;
}

// Splits the bytes of a settings file into lines: UTF-16 by its byte-order
// mark, else UTF-8, or CP932 when the bytes are not valid UTF-8.
void ParseText(std::string raw, ParsedFile& file)
{
    const TDetectedEncoding mark = DetectByteOrderMark(raw);
    if (mark.Encoding == seUtf16LE || mark.Encoding == seUtf16BE)
        file.Text = Utf8FromUtf16(std::string_view(raw).substr(mark.MarkLength),
                                  mark.Encoding == seUtf16BE);
    else
        file.Text = IsValidUtf8(raw) ? std::move(raw) : NativeFromAnsi(raw);
    file.Parse();
}

bool LoadFile(const std::string& path, ParsedFile& file, bool& exists)
{
    std::optional<std::string> raw = ReadFileText(path, exists);
    if (!raw)
        return false;
    ParseText(std::move(*raw), file);
    return true;
}

// The raw (untrimmed) value of a key, if the key is there.
std::optional<std::string> RawValue(const ParsedFile& file, std::string_view section,
                                    std::string_view key)
{
    Lookup found = Find(file, NativeName(section), NativeName(key));
    if (!found.KeyLine)
        return std::nullopt;
    return std::string(file.Value(file.Lines[*found.KeyLine]));
}

// The file's text with the key set to the value: replaced in place, added at
// the end of the first section of the name, or in a new section at the end.
std::string TextWithValue(const ParsedFile& file, const std::string& section,
                          const std::string& key, const std::string& value)
{
    const char* eol = file.Eol();
    std::string out;
    out.reserve(file.Text.size() + section.size() + key.size() + value.size() + 8);
    Lookup found = Find(file, section, key);
    if (found.KeyLine) {
        const Line& line = file.Lines[*found.KeyLine];
        out.append(file.Text, 0, line.ValueBegin);
        out += value;
        out.append(file.Text, line.End, std::string::npos);
    } else if (found.SectionLine) {
        const Line& after = file.Lines[found.InsertAfter];
        out.append(file.Text, 0, after.Next);
        if (after.Next == file.Text.size() && file.Text.back() != '\n')
            out += eol; // the file's last line had no line end
        out += key + "=" + value + eol;
        out.append(file.Text, after.Next, std::string::npos);
    } else {
        out = file.Text;
        if (!file.Lines.empty()) {
            if (out.back() != '\n')
                out += eol;
            const Line& last = file.Lines.back();
            if (!Trim(std::string_view(file.Text).substr(last.Begin, last.End - last.Begin)).empty())
                out += eol; // a blank line before the new section
        }
        out += "[" + section + "]" + eol + key + "=" + value + eol;
    }
    return out;
}

bool MakeFolders(const std::string& folder)
{
    if (folder.empty() || DirectoryExists(folder))
        return true;
    size_t slash = folder.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakeFolders(folder.substr(0, slash)))
        return false;
    return ::mkdir(folder.c_str(), 0777) == 0 || errno == EEXIST;
}

bool StorableName(std::string_view name, bool section)
{
    if (name.empty() || name != Trim(name))
        return false;
    for (char c : name)
        if (c == '\n' || c == '\r' || c == '\0' || (section ? c == ']' : c == '='))
            return false;
    return section || (name.front() != '[' && name.front() != ';' && name.front() != '#');
}

// An exclusive lock on a hidden file beside the settings file, held for one
// read-modify-write. Waits up to five seconds for another writer.
class TWriteLock {
public:
    explicit TWriteLock(const std::string& target)
    {
        const size_t slash = target.find_last_of('/');
        const std::string name = slash == std::string::npos
                                     ? "." + target + ".lock"
                                     : target.substr(0, slash + 1) + "." + target.substr(slash + 1) + ".lock";
        Fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        for (int wait = 0; Fd_ >= 0 && ::flock(Fd_, LOCK_EX | LOCK_NB) != 0; ++wait) {
            if (wait == 500) {
                ::close(Fd_);
                Fd_ = -1;
                break;
            }
            ::usleep(10000);
        }
    }
    ~TWriteLock()
    {
        if (Fd_ >= 0)
            ::close(Fd_);
    }
    TWriteLock(const TWriteLock&) = delete;
    TWriteLock& operator=(const TWriteLock&) = delete;
    bool Held() const { return Fd_ >= 0; }

private:
    int Fd_ = -1;
};

} // namespace

ProfileFile::ProfileFile(std::string Path) : Path_(std::move(Path)) {}

ProfileFile ProfileFile::FromText(std::string Text, std::string Path)
{
    ProfileFile profile{std::move(Path)};
    profile.Text_ = std::move(Text);
    return profile;
}

ProfileFile ProfileFile::Snapshot(std::string Path)
{
    bool exists = false;
    int error = 0;
    std::optional<std::string> raw = ReadFileText(Path, exists, &error);
    if (!raw) {
        throw EFOpenError(error ? Tr("設定ファイル %1 を読めません。%2", Path, SystemErrorText(error))
                                : Tr("設定ファイル %1 を読めません。通常のファイルではありません。", Path));
    }
    auto parsed = std::make_shared<ParsedFile>();
    ParseText(std::move(*raw), *parsed);
    ProfileFile profile(std::move(Path));
    profile.Parsed_ = std::move(parsed);
    return profile;
}

std::optional<std::string> ProfileFile::RawValue(std::string_view Section,
                                                 std::string_view Key) const
{
    if (Parsed_)
        return ::RawValue(*Parsed_, Section, Key);
    ParsedFile file;
    bool exists;
    if (Text_)
        ParseText(*Text_, file);
    else if (!LoadFile(Path_, file, exists))
        return std::nullopt;
    return ::RawValue(file, Section, Key);
}

int ProfileFile::ReadInteger(std::string_view Section, std::string_view Key, int Default) const
{
    std::optional<std::string> raw = RawValue(Section, Key);
    if (!raw)
        return Default;
    std::string_view v = ReadableValue(*raw);
    if (v.empty())
        return Default;
    size_t i = 0;
    bool negative = false;
    if (v[0] == '+' || v[0] == '-') {
        negative = v[0] == '-';
        ++i;
    }
    uint32_t n = 0;
    for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i)
        n = n * 10u + static_cast<uint32_t>(v[i] - '0');
    if (negative)
        n = 0u - n;
    return static_cast<int>(n);
}

std::string ProfileFile::ReadString(std::string_view Section, std::string_view Key,
                                    std::string_view Default, size_t BufferSize) const
{
    if (BufferSize == 0)
        return std::string();
    std::string value;
    if (std::optional<std::string> raw = RawValue(Section, Key)) {
        value = AnsiFromNative(ReadableValue(*raw));
    } else {
        while (!Default.empty() && IsBlank(Default.back()))
            Default.remove_suffix(1);
        value.assign(Default);
    }
    value.resize(AnsiCutLength(value, BufferSize - 1));
    return value;
}

bool ProfileFile::WriteString(std::string_view Section, std::string_view Key,
                              std::string_view AnsiValue)
{
    std::string section = NativeName(Section);
    std::string key = NativeName(Key);
    if (!StorableName(section, true) || !StorableName(key, false))
        return false;
    std::string value = NativeFromAnsi(AnsiValue.substr(0, AnsiValue.find('\0')));
    for (char& c : value)
        if (c == '\r' || c == '\n')
            c = ' ';
    return Rewrite([&](const ParsedFile& file) { return TextWithValue(file, section, key, value); });
}

bool ProfileFile::DeleteKey(std::string_view Section, std::string_view Key)
{
    const std::string section = NativeName(Section);
    const std::string key = NativeName(Key);
    if (!HasKey(Section, Key))
        return true;
    return Rewrite([&](const ParsedFile& file) {
        const Lookup found = Find(file, section, key);
        if (!found.KeyLine)
            return file.Text;
        const Line& line = file.Lines[*found.KeyLine];
        return file.Text.substr(0, line.Begin) + file.Text.substr(line.Next);
    });
}

bool ProfileFile::Rewrite(const std::function<std::string(const ParsedFile&)>& Change)
{
    if (Text_) {
        ParsedFile file;
        ParseText(*Text_, file);
        Text_ = Change(file);
        return true;
    }
    std::string target;
    try {
        target = WriteThroughTarget(Path_);
    } catch (const Exception&) {
        return false; // a link planted by another user, or a loop
    }
    size_t slash = target.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakeFolders(target.substr(0, slash)))
        return false;
    // Read, change and replace under one lock, so that two writers at once
    // cannot lose each other's keys.
    const TWriteLock lock(target);
    if (!lock.Held())
        return false;
    ParsedFile file;
    bool exists;
    if (!LoadFile(target, file, exists))
        return false; // never replace a file whose contents could not be read
    try {
        // Unnamed until complete: a killed writer leaves nothing behind.
        TOutputFile output(target);
        output.Cancellable = false;
        output.Stream().WriteText(Change(file));
        output.Commit();
        return true;
    } catch (const Exception&) {
        return false;
    }
}
