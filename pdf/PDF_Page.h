// The pages of a document: size, canvas and font resources; written as page
// object and content stream when the document is saved.
#pragma once

#include "pdf/PDF_Canvas.h"
#include "pdf/PDF_Spool.h"

#include <memory>
#include <vector>

class TPDFPageManager;

class TPDFPage : public TPersistent, private TPDFContentOwner {
public:
    TPDFPage(TPDFPageManager* PageManager, TStream* ObjStream, TPDFObjMemManager* ObjTable,
             int32_t Width, int32_t Height);

    TPDFCanvas& Canvas() { return Canvas_; }
    int32_t ID() const { return ID_; }
    int32_t Width() const { return Width_; }
    int32_t Height() const { return Height_; }
    const std::vector<std::string>& FontResources() const { return FontResources_; }

    void UseFont(const TPDFFontEntry* Entry);
    void WritePage(std::string_view ParentRef);

    // Tells the library that the drawing is final for now: the content
    // leaves memory, compressed at the manager's CompressType (on a worker
    // when the manager has several jobs) and kept in the document's
    // temporary store. Drawing on or reading the canvas later still works
    // and takes the content back; a changed CompressType is applied anew at
    // the save. Pages never finished are finished by the save.
    void Finish();

private:
    friend class TPDFPageManager;
    void TakeBackContent(std::string& Content) override;
    // Hands the content over at the manager's current CompressType, taking
    // it back first when it was handed over at another level.
    void PrepareContent();

    TStream* ObjStream;
    TPDFPageManager* PageManager;
    TPDFObjMemManager* ObjTable;
    TPDFCanvas Canvas_;
    int32_t ID_;
    int32_t Width_;
    int32_t Height_;
    std::vector<std::string> FontResources_;
    TPDFContentSlot Slot_;
};

class TPDFPageList : public TPersistent {
public:
    void Add(TPDFPageManager* PageManager, TStream* ObjStream, TPDFObjMemManager* ObjTable,
             int32_t Width, int32_t Height);
    TPDFPage* Items(int32_t Index) const;
    int32_t Count() const { return static_cast<int32_t>(Pages.size()); }

private:
    std::vector<std::unique_ptr<TPDFPage>> Pages;
};

class TPDFPageManager : public TPersistent {
public:
    // Finished contents go to Store; none keeps them in memory.
    TPDFPageManager(TStream* ObjStream, TPDFObjMemManager* ObjTable,
                    std::unique_ptr<TBlockStore> Store = {});

    // A page of a standard paper: 0 A3, 1 A4, 2 A5, 3 B4, 4 B5.
    TPDFPage* AddPage(uint8_t PaperSize, bool Landscape);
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

private:
    friend class TPDFPage;
    TStream* ObjStream;
    TPDFObjMemManager* ObjTable;
    TPDFPageList Pages;
    // Declared after the pages: its workers stop before any page goes.
    TPDFContentSpool Spool_;
    size_t ContentSizeHint_ = 0; // of the page finished last
};
