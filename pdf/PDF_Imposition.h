// The sheets a printer takes, made from a document's pages when it is saved:
// some pages only (page ranges), several pages scaled onto one sheet (N-up)
// and the order of a booklet folded in the middle. The pages are drawn as
// ever; a sheet shows its pages' content streams, each inside a
// transformation and a clip, and bookmarks and links lead to the sheets.
#pragma once

#include "pdf/PDF_Page.h"

#include <unordered_map>
#include <utility>
#include <vector>

class TPDFAnnotationManager;

struct TPDFImpositionOptions {
    // The pages kept: ranges of page numbers (from 1, both ends included);
    // none: every page.
    std::vector<std::pair<int32_t, int32_t>> Ranges;
    int PagesPerSheet = 1;    // 1, 2, 4 or 8
    bool DownColumns = false; // fill a sheet down its columns (else across its rows)
    bool Border = false;      // a thin border round each page on a sheet
    // Two pages a side, ordered so that the sheets printed on both sides
    // and folded in the middle read in order; blank pages fill the end up
    // to a multiple of four.
    bool Booklet = false;
};

class TPDFImposition {
public:
    TPDFImposition(TPDFPageManager& Pages, TStream* ObjStream, TPDFObjMemManager* ObjTable,
                   TPDFImpositionOptions Options);

    // Lays out the sheets and takes their object numbers; called at the
    // save before the outline and the links are written.
    void Plan();
    // Writes the sheets and the pages' contents instead of the pages.
    void WriteSheets(std::string_view ParentRef, const TPDFAnnotationManager* Annotations,
                     const TPDFProgressProc& Progress);
    int32_t SheetCount() const { return static_cast<int32_t>(Sheets_.size()); }
    // The object number of a sheet's page object.
    int32_t SheetObject(int32_t Index) const { return Sheets_[static_cast<size_t>(Index)].Object; }

    // Where a page's coordinates go on its sheet; a page left out leads to
    // the top of the next page kept (or the last one).
    struct TPlacement {
        int32_t Object = 0; // the sheet's page object
        double Scale = 1, X = 0, Y = 0;
        bool Kept = true;
    };
    const TPlacement& PlacementOf(const TPDFPage& Page) const;
    // "N 0 R /XYZ null TOP null" on the sheet for a place Top (PDF
    // coordinates; HasTop false: the reader's position kept) on the page
    // whose object ID is PageId. A page left out leads to the top of the
    // page that stands for it.
    std::string DestinationOf(int32_t PageId, int64_t Top, bool HasTop) const;

private:
    struct TSlot {
        int32_t Page = -1; // index in the document; -1: blank
        int32_t Cell = 0;
    };
    struct TSheet {
        int32_t Object = 0;
        std::vector<TSlot> Slots;
    };
    bool Direct() const { return Options_.PagesPerSheet == 1 && !Options_.Booklet; }
    void WriteSheet(const TSheet& Sheet, std::string_view ParentRef,
                    const TPDFAnnotationManager* Annotations);
    void WriteNull(int32_t Number);

    TPDFPageManager& Pages_;
    TStream* ObjStream_;
    TPDFObjMemManager* ObjTable_;
    TPDFImpositionOptions Options_;
    int32_t SheetWidth_ = 0, SheetHeight_ = 0;
    std::vector<TSheet> Sheets_;
    std::vector<TPlacement> Cells_;          // the cells of a sheet: scale and offset
    int32_t FirstCellStream_ = 0;            // object numbers of the cells' opening streams
    int32_t CloseStream_ = 0;                // the stream that closes every cell ("Q")
    std::unordered_map<int32_t, int32_t> Index_; // page ID -> index
    std::vector<TPlacement> Placements_;     // per page
};

// "N 0 R /XYZ null TOP null": a place ShowPos points below the top of Page
// (ShowPos < 0: the reader's position kept), on the sheet that carries it.
std::string PDFDestination(const TPDFPage& Page, int32_t ShowPos);
// A rectangle on Page, in the page's PDF coordinates, moved onto its sheet.
void PlaceOnSheet(const TPDFPage& Page, int64_t& Left, int64_t& Bottom, int64_t& Right,
                  int64_t& Top);
