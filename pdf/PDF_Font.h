// Registration of the document's fonts and their font objects.
#pragma once

#include "pdf/PDF_EmbeddedFont.h"
#include "pdf/PDF_Types.h"

#include <memory>
#include <vector>

struct TPDFFontEntry {
    std::string Reference; // "n 0 R" of the font's main object
    std::string Name;      // resource name, "F0", "F1", ...
    TPDFFontType FontType = ftGothic;
    // Set for an embedded font (owned by the manager).
    TPDFEmbeddedFont* Embedded = nullptr;
};
using PPDFFontEntry = TPDFFontEntry*;

// The registered entries, each in its own block that the list owns.
class TPDFFontObjList : public TPersistent {
public:
    int Add(const TPDFFontEntry& Entry);
    TPDFFontEntry& Items(int32_t Index);
    int32_t Count() const { return static_cast<int32_t>(Entries.size()); }

private:
    std::vector<std::unique_ptr<TPDFFontEntry>> Entries;
};

// Gives each font a resource name and writes its objects into the object
// stream at once.
class TPDFFontManager : public TPersistent {
public:
    TPDFFontManager(TStream* ObjStream, TPDFObjMemManager* ObjTable);
    PPDFFontEntry AddFont(TPDFFontType FontType);
    // Registers an embedded font: its object numbers are taken now, its
    // objects are written by WriteEmbeddedFonts when the document is saved
    // (only then is the glyph set known).
    PPDFFontEntry AddEmbeddedFont(std::unique_ptr<TPDFEmbeddedFont> Font);
    void WriteEmbeddedFonts();
    int32_t Count() const { return FontList.Count(); }
    TPDFFontEntry& Items(int32_t Index) { return FontList.Items(Index); }

private:
    void WriteAddedFont();
    void WriteCIDFont(const std::string& Name, int Variant);
    void WriteType1Font(const std::string& Name, int Index);

    TStream* ObjStream;
    uint32_t AddedTypes = 0;
    TPDFObjMemManager* ObjTable;
    TPDFFontObjList FontList;
    struct TEmbedded {
        std::unique_ptr<TPDFEmbeddedFont> Font;
        int32_t First; // number of its first object
        std::string Name;
    };
    std::vector<TEmbedded> Embedded_;
};

std::string GetType1FontName(int Index);
