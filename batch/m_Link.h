// Shortcut files (".lnk", the Windows shell-link format), read without the
// Windows shell: the path a shortcut points to.
#pragma once

#include <string>

// Target receives the file-system path the shortcut Path points to, Path
// itself when Path's extension is not ".lnk" (in any case), or an empty
// string when the shortcut cannot be read or names no local path. The link's
// relative path, resolved against the link's own folder, is preferred; else
// its local base path. "\" in a link reads as "/". Paths are native (UTF-8).
// Never throws.
void ResolveShortcut(const std::string& Path, std::string& Target);
