// The contents page: a line for each file with the number of its first page,
// each a link to it.
#pragma once

#include <string>
#include <vector>

class TPDFPage;
struct TConversionState;

// The contents page: its pages, decorated and with an outline item, are
// reserved before the first file (one line for each of Files), and the
// lines, each a link to its file's first page, written on them after the
// last.
std::vector<TPDFPage*> ReserveContentsPages(TConversionState& State,
                                            const std::vector<std::string>& Files);
void WriteContents(TConversionState& State, const std::vector<TPDFPage*>& ContentsPages,
                   const std::vector<std::string>& Files);
