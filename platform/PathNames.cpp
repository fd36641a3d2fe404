// The parts of a path name.
#include "platform/PathNames.h"

std::string ExtractFileName(std::string_view Path)
{
    const size_t Slash = Path.rfind('/');
    return std::string(Slash == std::string_view::npos ? Path : Path.substr(Slash + 1));
}

namespace {
// Position of the dot that starts the extension of the name part, or npos.
size_t ExtensionDot(std::string_view Path)
{
    const size_t Slash = Path.rfind('/');
    const size_t NameStart = Slash == std::string_view::npos ? 0 : Slash + 1;
    const size_t Dot = Path.rfind('.');
    if (Dot == std::string_view::npos || Dot <= NameStart)
        return std::string_view::npos;
    return Dot;
}
} // namespace

std::string ExtractFileExt(std::string_view Path)
{
    const size_t Dot = ExtensionDot(Path);
    return Dot == std::string_view::npos ? std::string() : std::string(Path.substr(Dot));
}

std::string ChangeFileExt(std::string_view Path, std::string_view Ext)
{
    const size_t Dot = ExtensionDot(Path);
    std::string Result(Dot == std::string_view::npos ? Path : Path.substr(0, Dot));
    Result.append(Ext);
    return Result;
}
