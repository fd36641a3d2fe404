// Fuzzes the settings file: any bytes as qorva.ini are read into the
// conversion settings, and a value is written into them and read back.
#include "convert/PDF_Unit.h"
#include "platform/ProfileFile.h"
#include <cstdio>
#include <string>
#include <unistd.h>
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::string path = "/tmp/qorva-fuzz-" + std::to_string(getpid()) + ".ini";
    FILE* f = fopen(path.c_str(), "wb"); fwrite(data, 1, size, f); fclose(f);
    TConvertSettings s = ReadConvertSettings(path);
    ProfileFile p(path);
    p.WriteString("GroupBox3", "Edit1", std::string(reinterpret_cast<const char*>(data), size > 40 ? 40 : size));
    (void)p.ReadString("GroupBox3", "Edit1", "", 500);
    return s.FontSize > 100;
}
