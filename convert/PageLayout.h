// The page layout: paper, margins, the text area and its columns.
#pragma once

class TPDFPage;
struct TConversionState;

// Adds a page of the configured paper with the document's font; the first
// page of the document registers the font and the fallback fonts, reads the
// templates' needs and sets up the text area.
TPDFPage* AddFreshPage(TConversionState& State);
