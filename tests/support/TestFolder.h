// Files and folders for tests: a fresh temporary folder per test, whole
// files read and written, the entries of a folder, the working folder
// switched for a while.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

// A fresh folder under the system's temporary folder, removed with
// everything in it (also after a test took the owner's rights away).
class TTestFolder {
public:
    TTestFolder()
    {
        std::string Pattern = (std::filesystem::temp_directory_path() / "qorva-test-XXXXXX").string();
        if (!::mkdtemp(Pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        Path_ = Pattern;
    }
    ~TTestFolder()
    {
        std::error_code Ignored;
        std::filesystem::permissions(Path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, Ignored);
        std::filesystem::remove_all(Path_, Ignored);
    }
    TTestFolder(const TTestFolder&) = delete;
    TTestFolder& operator=(const TTestFolder&) = delete;

    const std::string& Path() const { return Path_; }
    std::string operator/(std::string_view Name) const { return Path_ + "/" + std::string(Name); }

    // Writes Bytes to Name inside the folder and returns its path.
    std::string Write(std::string_view Name, std::string_view Bytes) const;

private:
    std::string Path_;
};

// The whole file, or nothing when it cannot be read.
inline std::string ReadFileBytes(const std::string& Path)
{
    std::ifstream In(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), {});
}

// Replaces the file with Bytes.
inline void WriteFileBytes(const std::string& Path, std::string_view Bytes)
{
    std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
    Out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
}

inline std::string TTestFolder::Write(std::string_view Name, std::string_view Bytes) const
{
    const std::string File = *this / Name;
    WriteFileBytes(File, Bytes);
    return File;
}

// The names of the entries of Folder, sorted.
inline std::vector<std::string> EntryNames(const std::string& Folder)
{
    std::vector<std::string> Result;
    for (const auto& Entry : std::filesystem::directory_iterator(Folder))
        Result.push_back(Entry.path().filename().string());
    std::sort(Result.begin(), Result.end());
    return Result;
}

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
    TWorkingFolder(const TWorkingFolder&) = delete;
    TWorkingFolder& operator=(const TWorkingFolder&) = delete;

private:
    std::filesystem::path Old_;
};
