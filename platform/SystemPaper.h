// The system's default paper, as libpaper tells it: PAPERSIZE, PAPERCONF,
// /etc/papersize, else the library's built-in default.
#pragma once

#include <string>

struct TSystemPaper {
    std::string Name; // as libpaper names it ("a4", "letter")
    double Width = 0; // portrait, in points
    double Height = 0;
};

// Throws Exception (UTF-8 message) when libpaper cannot be set up or does not
// know the name it was given.
TSystemPaper SystemPaper();
