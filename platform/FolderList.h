// The ordinary files of one folder.
#pragma once

#include <string>
#include <vector>

// Names (not paths) of the regular files directly in Folder, symbolic links
// followed, leaving out names that start with "." (hidden files). No
// recursion; in the order the file system gives them. A folder that cannot be
// read gives an empty list.
std::vector<std::string> ListFolderFiles(const std::string& Folder);

// Appends the paths of the ordinary files directly inside Folder (as
// ListFolderFiles finds them), each Folder joined to its name by one "/".
void CollectFolderFiles(const std::string& Folder, std::vector<std::string>& List);
