#include "platform/FolderList.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

std::vector<std::string> ListFolderFiles(const std::string& Folder)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(Folder.empty() ? "." : Folder.c_str());
    if (!dir)
        return names;
    int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        // The folder tells ordinary files and folders apart; a link, or a
        // file system that does not tell, is asked through the file itself.
        bool regular = entry->d_type == DT_REG;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat st {};
            regular = ::fstatat(dirFd, entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
        }
        if (regular)
            names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    return names;
}

void CollectFolderFiles(const std::string& Folder, std::vector<std::string>& List)
{
    std::string Base = Folder;
    if (Base.empty() || Base.back() != '/')
        Base += '/';
    for (const std::string& Name : ListFolderFiles(Base))
        List.push_back(Base + Name);
}
