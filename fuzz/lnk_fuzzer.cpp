// Fuzzes the shortcut reader: any bytes as a .lnk file give a path or
// nothing, never a crash.
#include "batch/ShellLink.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const std::string_view Bytes(reinterpret_cast<const char*>(Data), Size);
    (void)ShortcutTarget(Bytes, "/links/shortcut.lnk");
    return 0;
}
