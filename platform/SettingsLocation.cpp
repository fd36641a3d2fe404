#include "platform/SettingsLocation.h"

#include "platform/FileSystem.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kFileName = "qorva.ini";

std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return std::string();
}

} // namespace

std::string ProgramFolder()
{
    std::vector<char> buf(4096);
    for (;;) {
        ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0)
            return std::string();
        if (static_cast<size_t>(n) < buf.size()) {
            std::string exe(buf.data(), static_cast<size_t>(n));
            size_t slash = exe.find_last_of('/');
            if (slash == std::string::npos)
                return std::string();
            return slash == 0 ? std::string("/") : exe.substr(0, slash);
        }
        buf.resize(buf.size() * 2);
    }
}

std::string SettingsPathFor(const std::string& Folder)
{
    if (!Folder.empty()) {
        std::string beside = Folder + (Folder.back() == '/' ? "" : "/") + kFileName;
        // A portable copy: only a file already there is used. The program's
        // folder is never chosen for a new file, writable or not, so that one
        // user (root, say) cannot leave settings there that every other user
        // would then read instead of their own.
        if (AnyFileExists(beside))
            return beside;
    }
    // XDG: a relative XDG_CONFIG_HOME is invalid and is ignored.
    std::string config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/')
        config = xdg;
    else
        config = HomeFolder() + "/.config";
    return config + "/qorva/" + kFileName;
}

std::string DefaultSettingsPath()
{
    return SettingsPathFor(ProgramFolder());
}

std::string StateFolder()
{
    // As XDG_CONFIG_HOME: a relative XDG_STATE_HOME is ignored.
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && xdg[0] == '/')
        return std::string(xdg) + "/qorva";
    return HomeFolder() + "/.local/state/qorva";
}
