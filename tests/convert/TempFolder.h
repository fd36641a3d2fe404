// A fresh folder under /tmp for one test, removed with everything in it.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

class TTempFolder {
public:
    TTempFolder()
    {
        std::string Pattern = (std::filesystem::temp_directory_path() / "qorva-test-XXXXXX").string();
        if (!mkdtemp(Pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        Path_ = Pattern;
    }
    ~TTempFolder()
    {
        std::error_code Ignored;
        std::filesystem::permissions(Path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, Ignored);
        std::filesystem::remove_all(Path_, Ignored);
    }
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    const std::string& Path() const { return Path_; }
    std::string operator/(std::string_view Name) const { return Path_ + "/" + std::string(Name); }

    // Writes Bytes to Name inside the folder and returns its path.
    std::string Write(std::string_view Name, std::string_view Bytes) const
    {
        const std::string File = *this / Name;
        std::ofstream Out(File, std::ios::binary | std::ios::trunc);
        Out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
        return File;
    }

private:
    std::string Path_;
};

// Switches the working folder for the life of the object.
class TWorkingFolder {
public:
    explicit TWorkingFolder(const std::string& Folder) : Old_(std::filesystem::current_path())
    {
        std::filesystem::current_path(Folder);
    }
    ~TWorkingFolder()
    {
        std::error_code Ignored;
        std::filesystem::current_path(Old_, Ignored);
    }

private:
    std::filesystem::path Old_;
};
