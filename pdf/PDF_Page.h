// The pages of a document: size, canvas and font resources; written as page
// object and content stream when the document is saved.
#pragma once

#include "pdf/PDF_Canvas.h"

#include <memory>
#include <vector>

class TPDFPageManager;

class TPDFPage : public TPersistent {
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

private:
    TStream* ObjStream;
    TPDFPageManager* PageManager;
    TPDFObjMemManager* ObjTable;
    TPDFCanvas Canvas_;
    int32_t ID_;
    int32_t Width_;
    int32_t Height_;
    std::vector<std::string> FontResources_;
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
    TPDFPageManager(TStream* ObjStream, TPDFObjMemManager* ObjTable);

    // A page of a standard paper: 0 A3, 1 A4, 2 A5, 3 B4, 4 B5.
    TPDFPage* AddPage(uint8_t PaperSize, bool Landscape);
    TPDFPage* AddPageSize(int32_t Width, int32_t Height);
    TPDFPage* GetPage(int32_t Index) const { return Pages.Items(Index); }
    int32_t Count() const { return Pages.Count(); }
    void WritePages(std::string_view ParentRef, const TPDFProgressProc& Progress);

    TPDFCompressionLevel CompressType = pdfNone;

private:
    TStream* ObjStream;
    TPDFObjMemManager* ObjTable;
    TPDFPageList Pages;
};
