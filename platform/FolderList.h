// The ordinary files of one folder.
#pragma once

#include <string>
#include <vector>

// Names (not paths) of the regular files directly in Folder, symbolic links
// followed, leaving out names that start with "." (hidden files). No
// recursion; in the order the file system gives them. A folder that cannot be
// read gives an empty list.
std::vector<std::string> ListFolderFiles(const std::string& Folder);
