// Fuzzes the settings file: any bytes as qorva.ini are read into the
// conversion settings, and a value is written into them and read back.
#include "convert/ConvertFiles.h"
#include "platform/ProfileFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const std::string Bytes(reinterpret_cast<const char*>(Data), Size);
    ProfileFile Ini = ProfileFile::FromText(Bytes);
    (void)ReadConvertSettings(Ini);
    const std::string Value = Bytes.substr(0, 40);
    if (Ini.WriteString("GroupBox3", "Edit1", Value))
        (void)Ini.ReadString("GroupBox3", "Edit1", "", 500);
    return 0;
}
