// The pages of a document: size, canvas and font resources; written as page
// object and content stream when the document is saved.
#pragma once

#include "pdf/PDF_Canvas.h"
#include "pdf/PDF_Spool.h"

#include <deque>
#include <memory>
#include <set>
#include <vector>

class TPDFAnnotationManager;
class TPDFImposition;
class TPDFPageManager;

class TPDFPage : public TPersistent, private TPDFContentOwner {
public:
    TPDFPage(TPDFPageManager* PageManager, TStream* ObjStream, TPDFObjMemManager* ObjTable,
             int32_t Width, int32_t Height);

    // The page's canvas. A finished page keeps only its content (in the
    // document's temporary store) and the canvas's attributes; asked for
    // again, the canvas is made anew with both.
    TPDFCanvas& Canvas() { return Canvas_ ? *Canvas_ : RemakeCanvas(); }
    int32_t ID() const { return ID_; }
    int32_t Width() const { return Width_; }
    int32_t Height() const { return Height_; }
    const std::vector<std::string>& FontResources() const { return *FontResources_; }

    void UseFont(const TPDFFontEntry* Entry);
    // Calls UseFont unless the page names Entry already.
    void UseFontOnce(const TPDFFontEntry* Entry);
    void WritePage(std::string_view ParentRef);

    // Tells the library that the drawing is final for now: the content
    // leaves memory, compressed at the manager's CompressType (on a worker
    // when the manager has several jobs) and kept in the document's
    // temporary store, and the canvas is let go (a reference to it taken
    // before is no longer valid). Canvas() gives the canvas back with its
    // attributes and content, so drawing on or reading it later still
    // works; a changed CompressType is applied anew at the save. Pages never
    // finished are finished by the save.
    void Finish();

private:
    friend class TPDFPageManager;
    friend class TPDFOverlay;
    friend class TPDFImposition;
    friend std::string PDFDestination(const TPDFPage& Page, int32_t ShowPos);
    friend void PlaceOnSheet(const TPDFPage& Page, int64_t& Left, int64_t& Bottom, int64_t& Right,
                             int64_t& Top);
    // The content stream's object.
    void WriteContent();
    void TakeBackContent(std::string& Content) override;
    TPDFCanvas& RemakeCanvas();
    // Hands the content over at the manager's current CompressType, taking
    // it back first when it was handed over at another level.
    void PrepareContent();

    // What every page keeps until the save is small: a document of a
    // million pages holds a million of them.
    TPDFPageManager* PageManager;
    std::unique_ptr<TPDFCanvas> Canvas_; // none while the page is finished
    TPDFCanvasAttributes Attributes_;    // of the canvas let go
    int32_t ID_;
    int32_t Width_;
    int32_t Height_;
    int32_t Overlay_ = 0; // object number of a second content stream, or 0
    // Shared by all pages with the same fonts (kept by the manager).
    const std::vector<std::string>* FontResources_;
    TPDFContentSlot Slot_;
};

class TPDFPageList : public TPersistent {
public:
    void Add(TPDFPageManager* PageManager, TStream* ObjStream, TPDFObjMemManager* ObjTable,
             int32_t Width, int32_t Height);
    TPDFPage* Items(int32_t Index) const;
    int32_t Count() const { return static_cast<int32_t>(Pages.size()); }

private:
    // Allocated in blocks of several pages, not one by one; a page never
    // moves.
    mutable std::deque<TPDFPage> Pages;
};

class TPDFPageManager : public TPersistent {
public:
    // Finished contents go to Store; none keeps them in memory.
    TPDFPageManager(TStream* ObjStream, TPDFObjMemManager* ObjTable,
                    std::unique_ptr<TBlockStore> Store = {});

    // A page of a standard paper: 0 A3, 1 A4, 2 A5, 3 B4, 4 B5, 5 Letter,
    // 6 Legal, 7 Tabloid/Ledger, 8 A6, 9 B6 (B sizes are JIS).
    TPDFPage* AddPage(uint8_t PaperSize, bool Landscape);
    // The largest paper index AddPage takes.
    static constexpr uint8_t MaxPaperSize = 9;
    TPDFPage* AddPageSize(int32_t Width, int32_t Height);
    TPDFPage* GetPage(int32_t Index) const { return Pages.Items(Index); }
    int32_t Count() const { return Pages.Count(); }
    void WritePages(std::string_view ParentRef, const TPDFProgressProc& Progress);

    // Threads that compress contents, the caller's included (1: none else).
    void SetJobs(int Jobs) { Spool_.SetJobs(Jobs); }
    int Jobs() const { return Spool_.Jobs(); }
    // Asked before each content is compressed; when it answers true the work
    // stops and the next Finish or save throws EAbort.
    void SetCancelCheck(TPDFCancelCheck Check) { Spool_.SetCancelCheck(std::move(Check)); }

    TPDFCompressionLevel CompressType = pdfNone;

    // The document's annotations, which each page names when it is written.
    void SetAnnotations(const TPDFAnnotationManager* Annotations) { Annotations_ = Annotations; }
    // The sheets the pages go on when the document is saved; none: each
    // page is a sheet of its own.
    void SetImposition(const TPDFImposition* Imposition) { Imposition_ = Imposition; }
    const TPDFImposition* Imposition() const { return Imposition_; }

private:
    friend class TPDFPage;
    friend class TPDFOverlay;
    friend class TPDFImposition;
    // The font resource list that is List with Resource added (or List with
    // none added when Resource is empty), held once for all pages.
    const std::vector<std::string>* FontResourceList(const std::vector<std::string>& List,
                                                      std::string Resource = {});

    TStream* ObjStream;
    TPDFObjMemManager* ObjTable;
    std::set<std::vector<std::string>> FontResourceLists_; // before the pages that use them
    TPDFPageList Pages;
    // Declared after the pages: its workers stop before any page goes.
    TPDFContentSpool Spool_;
    size_t ContentSizeHint_ = 0; // of the page finished last
    const TPDFAnnotationManager* Annotations_ = nullptr;
    const TPDFImposition* Imposition_ = nullptr;
};
