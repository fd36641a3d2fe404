// A list of strings: file names in order, the segments of a line.
#pragma once

#include <string>
#include <vector>

using TStringList = std::vector<std::string>;
