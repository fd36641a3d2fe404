// Shortcut files built byte by byte for the tests: a header, an optional
// ID list, LinkInfo with a local base path, and the name and relative path.
#pragma once

#include "platform/CodePage.h"

#include <cstdint>
#include <optional>
#include <string>

// What a fixture link holds. Texts are given in UTF-8 and stored as the link
// format wants them (CP932 or UTF-16LE).
struct LinkContents {
    bool Unicode = true;              // IsUnicode: string data in UTF-16
    bool IdList = true;               // a (dummy) LinkTargetIDList
    std::optional<std::string> Name;
    std::optional<std::string> Relative;
    std::optional<std::string> LocalBase;
    std::string Suffix;
    bool UnicodeLinkInfo = false;     // LinkInfo header 0x24 with UTF-16 paths
};

inline void Put16(std::string& s, size_t v)
{
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8 & 0xFF);
}

inline void Put32(std::string& s, size_t v)
{
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16 & 0xFFFF);
}

inline void Set32(std::string& s, size_t at, size_t v)
{
    std::string b;
    Put32(b, v);
    s.replace(at, 4, b);
}

// UTF-8 -> UTF-16LE bytes (the fixtures hold valid UTF-8 only).
inline std::string Utf16(const std::string& utf8)
{
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char b = utf8[i];
        int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = len == 1 ? b : b & (0x7F >> len);
        for (int k = 1; k < len; ++k)
            c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += len;
        if (c >= 0x10000) {
            Put16(out, 0xD800 + ((c - 0x10000) >> 10));
            Put16(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            Put16(out, c);
        }
    }
    return out;
}

inline std::string BuildLink(const LinkContents& link)
{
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
    s.resize(0x4C, '\0'); // attributes, times, size, icon, show command, hot key, reserved

    if (link.IdList) {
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
