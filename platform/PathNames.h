// The parts of a path name: its name and the extension of the name.
#pragma once

#include <string>
#include <string_view>

// The name part of a path (after the last "/").
std::string ExtractFileName(std::string_view Path);
// Path with the extension of its name replaced by Ext (appended when the
// name has none; a leading dot of a name does not start an extension).
std::string ChangeFileExt(std::string_view Path, std::string_view Ext);
// The extension of the name part, dot included, or empty.
std::string ExtractFileExt(std::string_view Path);
