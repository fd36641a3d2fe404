// Fuzzes the shortcut reader: any bytes as a .lnk file give a path or
// nothing, never a crash.
#include "batch/m_Link.h"
#include <cstdio>
#include <string>
#include <unistd.h>
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::string path = "/tmp/qorva-fuzz-" + std::to_string(getpid()) + ".lnk";
    FILE* f = fopen(path.c_str(), "wb"); fwrite(data, 1, size, f); fclose(f);
    std::string target; ResolveShortcut(path, target);
    return 0;
}
