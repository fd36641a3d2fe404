// The shell-link (.lnk) reader: the path a shortcut file points to.
#include "batch/ShellLink.h"

#include "platform/AsciiCase.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A shortcut is a few kilobytes at most; the parts read here lie well within
// the first mebibyte even of an unusual one.
constexpr size_t kMaxLinkBytes = 1 << 20;

constexpr uint32_t kHeaderSize = 0x4C;
constexpr unsigned char kLinkClsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                          0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

// LinkFlags
constexpr uint32_t kHasLinkTargetIdList = 0x01;
constexpr uint32_t kHasLinkInfo = 0x02;
constexpr uint32_t kHasName = 0x04;
constexpr uint32_t kHasRelativePath = 0x08;
constexpr uint32_t kIsUnicode = 0x80;
constexpr uint32_t kForceNoLinkInfo = 0x100;
// LinkInfoFlags
constexpr uint32_t kVolumeIdAndLocalBasePath = 0x01;

struct Malformed {};

// Bounds-checked little-endian reads over the file's bytes.
class Bytes {
public:
    explicit Bytes(std::string_view data) : Data_(data.begin(), data.end()) {}

    size_t Size() const { return Data_.size(); }

    void Need(size_t offset, size_t count) const
    {
        if (offset > Data_.size() || count > Data_.size() - offset)
            throw Malformed();
    }
    uint16_t U16(size_t offset) const
    {
        Need(offset, 2);
        return static_cast<uint16_t>(Byte(offset) | Byte(offset + 1) << 8);
    }
    uint32_t U32(size_t offset) const
    {
        Need(offset, 4);
        unsigned char b[4];
        std::memcpy(b, Data_.data() + offset, 4);
        return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8
               | static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
    }
    std::string_view View(size_t offset, size_t count) const
    {
        Need(offset, count);
        return std::string_view(Data_.data() + offset, count);
    }
    // A zero-terminated string of one-byte (ANSI) or two-byte units that
    // starts at `offset` and ends before `limit`.
    std::string_view Terminated(size_t offset, size_t limit, size_t unit) const
    {
        if (limit > Data_.size() || offset >= limit)
            throw Malformed();
        for (size_t i = offset; i + unit <= limit; i += unit) {
            if (Byte(i) == 0 && (unit == 1 || Byte(i + 1) == 0))
                return std::string_view(Data_.data() + offset, i - offset);
        }
        throw Malformed();
    }

private:
    unsigned Byte(size_t i) const { return static_cast<unsigned char>(Data_[i]); }
    std::vector<char> Data_; // a vector: GCC misreads a moved string's inline buffer
};

// A link's path in native form: "\" becomes "/" once the text is UTF-8 (in
// CP932 a 0x5C byte may be the second half of a character).
std::string NativeLinkPath(std::string text)
{
    text = text.substr(0, text.find('\0'));
    for (char& c : text)
        if (c == '\\')
            c = '/';
    return text;
}

// Drops "." and empty parts and folds ".." into the part before it.
std::string NormalisePath(const std::string& path)
{
    bool absolute = !path.empty() && path[0] == '/';
    std::vector<std::string> parts;
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t slash = path.find('/', pos);
        if (slash == std::string::npos)
            slash = path.size();
        std::string part = path.substr(pos, slash - pos);
        pos = slash + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!absolute)
                parts.push_back(part);
            continue;
        }
        parts.push_back(std::move(part));
    }
    std::string out = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i)
            out += '/';
        out += parts[i];
    }
    return out.empty() ? "." : out;
}

// The local path of the LinkInfo structure at `start`: the local base path
// followed by the common path suffix; empty when the link has none.
std::string LocalPath(const Bytes& b, size_t start)
{
    uint32_t size = b.U32(start);
    uint32_t headerSize = b.U32(start + 4);
    if (size < 0x1C || headerSize < 0x1C || headerSize > size)
        throw Malformed();
    b.Need(start, size);
    size_t end = start + size;
    if (!(b.U32(start + 8) & kVolumeIdAndLocalBasePath))
        return std::string();
    uint32_t baseOffset = b.U32(start + 0x10);
    uint32_t suffixOffset = b.U32(start + 0x18);
    uint32_t baseOffsetUnicode = 0;
    uint32_t suffixOffsetUnicode = 0;
    if (headerSize >= 0x24) {
        baseOffsetUnicode = b.U32(start + 0x1C);
        suffixOffsetUnicode = b.U32(start + 0x20);
    }
    auto text = [&](uint32_t ansiOffset, uint32_t unicodeOffset) -> std::string {
        if (unicodeOffset)
            return Utf8FromUtf16(b.Terminated(start + unicodeOffset, end, 2));
        if (ansiOffset)
            return NativeFromAnsi(b.Terminated(start + ansiOffset, end, 1));
        return std::string();
    };
    std::string base = text(baseOffset, baseOffsetUnicode);
    if (base.empty())
        throw Malformed(); // the flag promises a local base path
    return base + text(suffixOffset, suffixOffsetUnicode);
}

std::string Resolve(std::string_view data, const std::string& realPath)
{
    const Bytes b(data);

    if (b.U32(0) != kHeaderSize || std::memcmp(b.View(4, 16).data(), kLinkClsid, 16) != 0)
        return std::string();
    uint32_t flags = b.U32(0x14);
    size_t pos = kHeaderSize;

    if (flags & kHasLinkTargetIdList) {
        size_t idListSize = b.U16(pos);
        pos += 2;
        b.Need(pos, idListSize);
        pos += idListSize;
    }

    std::string local;
    if (flags & kHasLinkInfo) {
        uint32_t infoSize = b.U32(pos);
        if (!(flags & kForceNoLinkInfo))
            local = LocalPath(b, pos);
        b.Need(pos, infoSize);
        pos += infoSize;
    }

    // String data, in flag order: the name, then the relative path.
    const size_t unit = (flags & kIsUnicode) ? 2 : 1;
    std::string relative;
    for (uint32_t flag : {kHasName, kHasRelativePath}) {
        if (!(flags & flag))
            continue;
        size_t count = b.U16(pos);
        std::string_view chars = b.View(pos + 2, count * unit);
        pos += 2 + count * unit;
        if (flag == kHasRelativePath)
            relative = unit == 2 ? Utf8FromUtf16(chars) : NativeFromAnsi(chars);
    }

    relative = NativeLinkPath(std::move(relative));
    if (!relative.empty()) {
        if (realPath.empty())
            return std::string();
        return NormalisePath(realPath.substr(0, realPath.find_last_of('/') + 1) + relative);
    }
    // The local base path is a full path; one that is not names different
    // files from different working folders.
    local = NativeLinkPath(std::move(local));
    return local.starts_with('/') ? local : std::string();
}

} // namespace

std::string ShortcutTarget(std::string_view LinkBytes, const std::string& RealLinkPath)
{
    try {
        return Resolve(LinkBytes, RealLinkPath);
    } catch (...) {
        return std::string();
    }
}

void ResolveShortcut(const std::string& Path, std::string& Target)
{
    if (!EndsWithIgnoringCase(Path, ".lnk")) {
        Target = Path;
        return;
    }
    Target.clear();
    try {
        // The relative path is resolved against the real folder of the link
        // file: ".." in the link then leaves the folder the link lies in,
        // also when the link was reached through a symbolic link.
        if (std::optional<std::string> data = ReadRegularFile(Path, kMaxLinkBytes))
            Target = ShortcutTarget(*data, RealPath(Path));
    } catch (...) {
        Target.clear();
    }
}
