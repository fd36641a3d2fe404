// The settings file: an INI file read and written the way the Windows profile
// calls do it. Section and key names compare without regard to case. Reads
// drop leading and trailing blanks and one pair of enclosing quotes. A write
// replaces the key's value in place, adds a new key at the end of its section
// and a new section at the end of the file, and leaves every other line as it
// was. The file is UTF-8; one with a UTF-16 byte-order mark is read as UTF-16
// (and written back as UTF-8), any other that is not valid UTF-8 as CP932.
// Nothing is cached: every call reads the file anew, except in a Snapshot. Section and key names
// are given as ANSI like the values (in practice they are plain ASCII).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ProfileParsing {
struct ParsedFile;
}

class ProfileFile {
public:
    // `Path` is a native (UTF-8) path; the file need not exist.
    explicit ProfileFile(std::string Path);
    // A settings text held in memory instead of a file: reads parse it,
    // writes change it (Text() gives it back). Path, if given, only names
    // where the text came from (for messages).
    static ProfileFile FromText(std::string Text, std::string Path = {});
    const std::string& Text() const { return *Text_; }

    const std::string& Path() const { return Path_; }

    // The settings file at Path as it is now, read once: every read answers
    // from that one reading, whatever happens to the file meanwhile (one
    // conversion sees one version of the settings). A missing file reads as
    // empty. Throws EFOpenError when the file exists but cannot be read (no
    // right, a folder, a FIFO, a device). Writes go to the file as ever.
    static ProfileFile Snapshot(std::string Path);

    // The value as a signed decimal number: an optional sign and digits, the
    // rest ignored ("12abc" is 12); a value that is not a number reads 0; an
    // absent key or an empty value gives Default. Overlong numbers wrap to 32
    // bits, as the Windows call does.
    int ReadInteger(std::string_view Section, std::string_view Key, int Default) const;

    // Whether the key is there (with any value, an empty one included).
    bool HasKey(std::string_view Section, std::string_view Key) const
    {
        return RawValue(Section, Key).has_value();
    }

    // The value as ANSI (CP932) bytes, at most BufferSize - 1 of them, cut
    // without splitting a double-byte character. An absent key gives Default
    // (ANSI) less its trailing blanks, cut the same way.
    std::string ReadString(std::string_view Section, std::string_view Key,
                           std::string_view Default, size_t BufferSize) const;

    // Stores an ANSI value (as UTF-8). Line breaks in the value become blanks
    // and a zero byte ends it, so that a value can never add lines of its own.
    // The read-modify-write holds a lock on the hidden file ".NAME.lock"
    // beside the settings file, so that writers at once lose no key; the new
    // version has no name until it replaces the file, so that a killed writer
    // leaves nothing behind. Missing parent folders are created.
    // False when the file could not be written (or not read first, or the
    // names cannot be stored).
    bool WriteString(std::string_view Section, std::string_view Key, std::string_view AnsiValue);
    // Removes the key's line, as a write of no value does in the Windows call
    // (the key then reads as absent); the same lock and replacement as a
    // write. True also when the key was not there.
    bool DeleteKey(std::string_view Section, std::string_view Key);

private:
    // Replaces the file's text (or the text in memory) by Change's text for
    // the parsed contents, under the writers' lock.
    bool Rewrite(const std::function<std::string(const ProfileParsing::ParsedFile&)>& Change);
    // The raw (untrimmed) value of a key, if the key is there.
    std::optional<std::string> RawValue(std::string_view Section, std::string_view Key) const;

    std::string Path_;
    std::optional<std::string> Text_; // in memory, instead of the file at Path_
    std::shared_ptr<const ProfileParsing::ParsedFile> Parsed_; // a snapshot's reading
};
