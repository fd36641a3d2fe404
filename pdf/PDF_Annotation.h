// Link annotations: rectangles on a page that a reader makes clickable, each
// jumping to a place on a page of the document. Written when the document is
// saved, right after the outline; each page names its own in "/Annots".
#pragma once

#include "pdf/PDF_Page.h"

#include <unordered_map>
#include <vector>

// One link: where it is and where it leads.
struct TPDFLink {
    TPDFPage* Page;   // the page the rectangle is on
    TPDFRect Rect;    // measured from the page's top-left corner, y downwards
    TPDFPage* Target; // the page it leads to
    int32_t ShowPos;  // points below the target's top edge; negative keeps the reader's position
};

class TPDFAnnotationManager : public TPersistent {
public:
    TPDFAnnotationManager(TStream* ObjStream, TPDFObjMemManager* ObjTable);

    // Adds a link from Rect on Page to Target, shown from ShowPos (as an
    // outline item's). Both pages must belong to the document.
    void AddLink(TPDFPage* Page, const TPDFRect& Rect, TPDFPage* Target, int32_t ShowPos);
    int32_t Count() const { return static_cast<int32_t>(Links_.size()); }

    // Writes one object per link, numbered from ObjTable's next number in
    // the order they were added; nothing when there are none.
    void WriteAnnotations();
    // The page's "/Annots [ n 0 R ... ]" line once they are written, or
    // nothing for a page without links.
    std::string AnnotsEntry(const TPDFPage& Page) const;

private:
    TStream* ObjStream;
    TPDFObjMemManager* ObjTable;
    std::vector<TPDFLink> Links_;
    std::unordered_map<int32_t, std::vector<int32_t>> Numbers_; // page ID -> its links' objects
};
