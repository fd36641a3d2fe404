// The working values one conversion shares between its parts: the settings,
// the document and its current page, the page layout, the font and its
// measuring, and what the page decoration and the contents page need of the
// files. What only one part needs is that part's own (LinePlacement.h,
// Outline.h).
#pragma once

#include "convert/ConvertSettings.h"
#include "convert/DecoratePage.h"
#include "convert/FallbackFonts.h"
#include "convert/PageSetup.h"

#include "platform/TextMetrics.h"

#include <memory>
#include <string>
#include <vector>

// Everything one call of ConvertFiles works with.
struct TConversionState {
    TConvertSettings Settings;
    std::unique_ptr<TPDFVellumark> Document;
    TPDFPage* Page = nullptr;
    const TPDFFontEntry* FontEntry = nullptr;
    TMeasureFont MeasureFont;
    std::vector<uint16_t> FontWidths; // an installed family's (MeasureFont.Widths)
    TPaperPoints Paper; // 0 x 0: a size of the library's table
    int LeftMargin = 0, TopMargin = 0, RightMargin = 0, BottomMargin = 0;
    int TextAreaWidth = 0, TextAreaHeight = 0; // of one column
    TPDFRect FrameRect;                        // of the first column
    int Columns = 1;
    int ColumnStep = 0; // from one column's left edge to the next one's
    int Column = 0;     // the column being filled, from 0
    int PageNumber = 1;
    int PagesInFile = 0;
    int LineOnPage = 0;
    int FirstPageIndex = 0;   // of the file under way
    std::string HeaderText;   // in the font's bytes, fallback characters escaped
    std::string HeaderAnsi;   // the same text in ANSI, for the templates
    bool FormFeed = false;    // a form feed ends the page
    bool FeedPending = false; // ... and the next line begins a new one
    std::string SettingsFile; // named in messages about its values
    // Draws what the font's code page lacks; made with the document's font.
    std::unique_ptr<TFallbackFonts> Fallback;
    TPageValues FileValues;   // the current file's names for the templates
    TDeferredFields Deferred; // the fields that wait for a page count
    std::string WrapMark;     // in the font's bytes; empty: no mark
    int WrapMarkWidth = 0;
    std::vector<std::string> Roots; // see TReadOptions
    // Each file's first page and the number printed on it, in file order.
    struct TFileStart {
        TPDFPage* Page;
        int PageNumber;
    };
    std::vector<TFileStart> FileStarts;
};
