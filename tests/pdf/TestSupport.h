// Small helpers shared by the PDF library tests.
#pragma once

#include "platform/CodePage.h"
#include "support/TestFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

// Shift-JIS bytes of a UTF-8 literal.
inline std::string SJ(const char* utf8)
{
    return AnsiFromNative(utf8);
}
