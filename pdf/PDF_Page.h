// The pages of a document: size, canvas and font resources; written as page
// object and content stream when the document is saved.
#pragma once

#include "pdf/PDF_Canvas.h"
#include "pdf/PDF_Spool.h"

#include <memory>
#include <map>
#include <unordered_map>
#include <vector>

class TPDFAnnotationManager;
class TPDFImposition;
class TPDFPageManager;

// A page is the one object the document keeps for every page until the save
// (40 bytes): a million pages hold a million of them. Its canvas, while it
// has one, is kept by the manager.
class TPDFPage {
public:
    TPDFPage(TPDFPageManager* PageManager, TStream* ObjStream, TPDFObjMemManager* ObjTable,
             int32_t Width, int32_t Height);

    // The page's canvas. A finished page keeps only its content (in the
    // document's temporary store) and the canvas's attributes; asked for
    // again, the canvas is made anew with both.
    inline TPDFCanvas& Canvas();
    int32_t ID() const { return ID_; }
    inline int32_t Width() const;
    inline int32_t Height() const;
    inline const std::vector<std::string>& FontResources() const;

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
    void TakeBackContent(std::string& Content);
    // Hands the content over at the manager's current CompressType, taking
    // it back first when it was handed over at another level.
    void PrepareContent();

    TPDFPageManager* PageManager;
    int32_t ID_;
    int32_t Overlay_ = 0; // object number of a second content stream, or 0
    // Indexes of the manager's shared lists: size and attributes of the
    // canvas let go, font resources.
    uint32_t Shape_;
    uint32_t FontResources_;
    TPDFContentSlot Slot_;
};

class TPDFPageList : public TPersistent {
public:
    void Add(TPDFPageManager* PageManager, TStream* ObjStream, TPDFObjMemManager* ObjTable,
             int32_t Width, int32_t Height);
    TPDFPage* Items(int32_t Index) const;
    int32_t Count() const { return Count_; }

private:
    // Allocated in blocks of 4096 pages (160 KiB), not one by one, with
    // nothing around them; a page never moves.
    static constexpr int32_t kBlockPages = 4096;
    struct TBlock {
        alignas(TPDFPage) unsigned char Bytes[kBlockPages * sizeof(TPDFPage)];
    };
    std::vector<std::unique_ptr<TBlock>> Blocks;
    int32_t Count_ = 0;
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
    uint32_t FontResourceList(const std::vector<std::string>& List, std::string Resource = {});
    // A page's size and the attributes of its canvas.
    struct TShape {
        int32_t Width;
        int32_t Height;
        TPDFCanvasAttributes Attributes;
        auto operator<=>(const TShape&) const = default;
    };
    // The number of Shape, held once for all pages with the same.
    uint32_t SharedShape(const TShape& Shape);

    // The canvas of a page that has one, and what takes its content back.
    struct TLiveCanvas final : TPDFContentOwner {
        TLiveCanvas(TPDFPage& Page_, int32_t Width, int32_t Height)
            : Page(Page_), Canvas(Width, Height)
        {
        }
        void TakeBackContent(std::string& Content) override { Page.TakeBackContent(Content); }
        TPDFPage& Page;
        TPDFCanvas Canvas;
    };
    TPDFCanvas& CanvasOf(TPDFPage& Page)
    {
        return LastPage_ == &Page ? LastCanvas_->Canvas : FindCanvas(Page);
    }
    // The page's canvas, made anew with its attributes and content when it
    // has none.
    TPDFCanvas& FindCanvas(TPDFPage& Page);
    // Lets the page's canvas go, keeping its attributes.
    void ReleaseCanvas(TPDFPage& Page);

    TStream* ObjStream;
    TPDFObjMemManager* ObjTable;
    std::map<std::vector<std::string>, uint32_t> FontResourceLists_;
    std::vector<const std::vector<std::string>*> FontResourcesByNumber_;
    std::map<TShape, uint32_t> Shapes_;
    std::vector<TShape> ShapesByNumber_;
    // Canvases of the pages being drawn (few at a time); the last one asked
    // for is found without a search.
    std::unordered_map<const TPDFPage*, std::unique_ptr<TLiveCanvas>> LiveCanvases_;
    const TPDFPage* LastPage_ = nullptr;
    TLiveCanvas* LastCanvas_ = nullptr;
    TPDFPageList Pages;
    // Declared after the pages: its workers stop before any page goes.
    TPDFContentSpool Spool_;
    size_t ContentSizeHint_ = 0; // of the page finished last
    const TPDFAnnotationManager* Annotations_ = nullptr;
    const TPDFImposition* Imposition_ = nullptr;
};

inline TPDFCanvas& TPDFPage::Canvas()
{
    return PageManager->CanvasOf(*this);
}

inline int32_t TPDFPage::Width() const
{
    return PageManager->ShapesByNumber_[Shape_].Width;
}

inline int32_t TPDFPage::Height() const
{
    return PageManager->ShapesByNumber_[Shape_].Height;
}

inline const std::vector<std::string>& TPDFPage::FontResources() const
{
    return *PageManager->FontResourcesByNumber_[FontResources_];
}
