// A fresh temporary folder for one test, removed with everything in it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// Makes a unique folder under the system temporary directory with mkdtemp, which fills in the
// XXXXXX; if that fails Path_ stays empty and the destructor removes nothing. remove_all takes an
// error_code so the destructor never throws. Copying is deleted so two objects never remove the
// same folder.
class TestFolder {
public:
    TestFolder()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "qorva-test-XXXXXX").string();
        if (::mkdtemp(tmpl.data()))
            Path_ = tmpl;
    }
    ~TestFolder()
    {
        std::error_code ec;
        if (!Path_.empty())
            std::filesystem::remove_all(Path_, ec);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::string& Path() const { return Path_; }
    std::string operator/(const std::string& name) const { return Path_ + "/" + name; }

    static void Write(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    std::string Path_;
};
