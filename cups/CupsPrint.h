// Sending a finished PDF to a CUPS printer through libcups.
#pragma once

#include <string>
#include <vector>

// Prints the PDF File on Printer (empty: the default destination) as a job
// named Title, with Options ("NAME=VALUE", passed on to CUPS as they are).
// Returns the job's number, or 0 with Error set.
int PrintPdfFile(const std::string& Printer, const std::string& File, const std::string& Title,
                 const std::vector<std::string>& Options, std::string& Error);
