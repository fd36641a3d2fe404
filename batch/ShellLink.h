// Shortcut files (".lnk", the Windows shell-link format), read without the
// Windows shell: the path a shortcut points to.
#pragma once

#include <string>
#include <string_view>

// Target receives the file-system path the shortcut Path points to, Path
// itself when Path's extension is not ".lnk" (in any case), or an empty
// string when the shortcut cannot be read or names no local path. The link's
// relative path, resolved against the real folder of the link file (symbolic
// links followed), is preferred; else its local base path when that is a
// full path. "\" in a link reads as "/". Paths are native (UTF-8). Never
// throws.
void ResolveShortcut(const std::string& Path, std::string& Target);

// The path that the bytes of a shortcut file name, without reading any file:
// a relative path is resolved against the folder of RealLinkPath (the link
// file's real path; empty: relative paths give nothing), a local base path
// is taken only when it is a full path. Empty when the bytes are no shell
// link or name no local path. Never throws.
std::string ShortcutTarget(std::string_view LinkBytes, const std::string& RealLinkPath);
