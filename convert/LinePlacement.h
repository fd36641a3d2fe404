// Line placement: numbering, tab expansion, wrapping and styled drawing of
// the lines of a file, column by column and page by page.
#pragma once

#include "convert/WrapLine.h"
#include "highlight/StyledText.h"
#include "pdf/PDF_Canvas.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct TConversionState;
struct TPDFFontEntry;
class TPDFPage;

// What placing the lines of a file works with, reused from file to file:
// the buffers a line is built in (the text is read piece by piece, so no
// file is ever held whole), the file's styler and its styles' fonts, and
// the segment the wrap mark holds back.
struct TFileText {
    std::string Expanded;                  // a line with its tabs expanded
    std::string Numbered;                  // a line with its number
    std::string Prefix;                    // what wrapped segments start with
    std::string Long;                      // the parts so far of a line longer than a piece
    std::unique_ptr<TLineBreaker> Wrapper; // wraps such a line once it is too wide
    int NumberDigits = 0;                  // the "d" of the number format "%0.<d>d: %s"
    // A source line is placed as one line, or with form feeds as several:
    bool LineStarts = true;      // the next part begins one of them
    bool LineHasText = false;    // the one under way has text
    bool NumberShown = false;    // the source line's number has been placed
    bool AfterFeed = false;      // the source line has had a form feed
    std::string Styled;          // a styled line's text
    TStyleRuns Runs;             // and its style changes
    std::string HeldSegment;     // with a mark: the last segment, until it is known
    bool HasHeldSegment = false; // whether the line goes on after it
    // Styled text (terminal output, highlighting): the file's styler, and
    // while a styled line is placed, the styles of its segments.
    std::unique_ptr<TLineStyler> Styler;
    TSegmentStyles* Segments = nullptr;
    std::array<const TPDFFontEntry*, 20> StyleFonts{}; // by font code, once registered
    const TPDFPage* StylePage = nullptr;               // the page the mask below is of
    int StylePageCount = 0;                            // the document's page count then
    uint32_t StylePageFonts = 0;                       // font codes named on that page
    std::vector<TPDFTextRun> StyledRuns;               // of the segment being drawn
};

// With line numbers on, sets up their width from the line count.
void SetUpLineNumbers(const TConversionState& State, int64_t LineCount, TFileText& Text);

// Places a part of line J (Ends: its last part). With form feeds on, each
// form feed in it ends the line so far and the page (unless the page has no
// line yet); the text after it goes on at the top of the next page like a
// wrapped line's continuation. An empty stretch next to a form feed takes no
// line.
void PlaceFedLinePart(TConversionState& State, TFileText& Text, std::string_view Part, int64_t J,
                      bool Ends);
