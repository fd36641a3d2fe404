// A CUPS print job's options as settings of the conversion: paper, pages on
// a sheet, page ranges, sides, characters and lines per inch, columns,
// highlighting, margins, orientation, and the text's encoding from CHARSET.
// Only the job decides: no settings file of any user is read.
#pragma once

#include "convert/ConvertFiles.h"
#include "convert/SettingsTable.h"

#include <string>
#include <vector>

struct TCupsJob {
    TStoredValues Settings; // over the defaults, in order
    TReadOptions Read;      // encoding and page ranges
    // Options that were given a value the conversion cannot take: told as
    // "INFO:" lines, the job goes on without them.
    std::vector<std::string> Ignored;
};

// Options: the job's options as CUPS passes them ("number-up=2
// PageSize=Letter"); Charset: the environment's CHARSET (nullptr: none);
// Title: the job's title, which heads the pages. PageManagement: the pages
// on a sheet, their border and the page ranges are done here; off when
// pdftopdf follows in the chain and does them on the PDF (a job of cupsd).
TCupsJob ReadCupsJob(const char* Options, const char* Charset, const std::string& Title,
                     bool PageManagement = true);
