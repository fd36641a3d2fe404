// Drawing added to a page after its own content is final, as a second
// content stream of the page. The stream is written into the object stream
// at once, so the page's content is neither kept nor taken back and
// compressed anew: what is known only later (the number of pages of a file
// or of the document) costs one small object per page and no memory.
#pragma once

#include "pdf/PDF_Page.h"

class TPDFOverlay {
public:
    // A canvas of the page's size; the page's font resources serve it.
    explicit TPDFOverlay(TPDFPage& Page);

    TPDFCanvas& Canvas() { return Canvas_; }

    // Writes the drawing as a stream object, compressed at the manager's
    // CompressType, and adds it to the page's /Contents after the page's own
    // content. A page takes one overlay (EInvalidOperation for a second).
    void Write();

private:
    TPDFPage& Page_;
    TPDFCanvas Canvas_;
};
