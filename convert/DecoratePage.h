// Page decoration: frame, rule, header, page number, date and the header and
// footer fields, some of which wait for the file's or the document's page
// count.
#pragma once

#include "convert/PageTemplate.h"

#include <cstdint>
#include <string>
#include <vector>

class TPDFPage;
struct TConversionState;

// A file whose pages wait for fields that need the document's page count.
struct TFileRecord {
    TPageValues Values; // its names
    int FirstPage = 0;  // index in the document
    int PageCount = 0;
};

// The fields that wait for a page count: which counts the templates need,
// and the files whose fields wait for the document's end.
struct TDeferredFields {
    uint8_t Counts = dcNone;
    std::vector<TFileRecord> Files;
};

// Draws the watermark of the settings, if any, on the fresh Page: large,
// diagonal and light behind everything drawn after it.
void DrawWatermark(TConversionState& State, TPDFPage& Page);
// Draws frame, rule, header, page number and date on Page.
void DecoratePage(TConversionState& State, TPDFPage& Page);
// Notes which page counts the header and footer templates need.
void SetUpPageFields(TConversionState& State);
// Draws the fields that need the file's page count on the file's pages, or
// keeps the file for EndDocumentFields when they need the document's.
void EndFileFields(TConversionState& State);
// Draws the fields that need the document's page count on every page.
void EndDocumentFields(TConversionState& State);
// Adds and decorates the page that follows OldPage in the same file.
TPDFPage* NextPage(TConversionState& State, TPDFPage& OldPage);

// The document's local date and time (see DocumentTime) as "yyyy/mm/dd hh:nn".
std::string FormatDateTime();
