// The document outline (bookmarks): a tree of up to five levels, written as
// outline objects when the document is saved.
#pragma once

#include "pdf/PDF_Page.h"

#include <memory>
#include <vector>

// Link of an item that has neither a page nor a URL.
inline constexpr const char* kDefaultOutlineURL = "https://vellumark.example.org/";

class TPDFNode;

class TPDFNodeList : public TPersistent {
public:
    TPDFNode* Add(TPDFNode* Parent, uint8_t Level, std::string_view Caption, TPDFPage* Page,
                  int32_t ShowPos, std::string_view URL, bool Bold, bool Italic, TColor Color);
    TPDFNode* Items(int32_t Index) const;
    int32_t Count() const { return static_cast<int32_t>(Nodes.size()); }

private:
    std::vector<std::unique_ptr<TPDFNode>> Nodes;
};

class TPDFNode : public TPersistent {
public:
    TPDFNode(TPDFNode* Parent, uint8_t Level, std::string_view Caption, TPDFPage* Page,
             int32_t ShowPos, std::string_view URL, bool Bold, bool Italic, TColor Color);

    TPDFNode* AddChild(std::string_view Caption, TPDFPage* Page, int32_t ShowPos,
                       std::string_view URL, bool Bold, bool Italic, TColor Color);
    TPDFNode* Items(int32_t Index) const { return Children.Items(Index); }
    int32_t Count() const { return Children.Count(); }
    uint32_t ChildCount() const;
    uint8_t Level() const { return Level_; }
    TPDFNode* Parent() const { return Parent_; }
    TPDFPage* Page() const { return Page_; }

    // Ordered to leave no gaps: a document may hold an item for every page.
    std::string Caption;
    std::string URL;
    TColor Color;
    int32_t ObjectNumber = 0;
    int32_t ShowPos;
    bool Italic;
    bool Bold;

private:
    friend class TPDFOutLineManager;
    uint8_t Level_;
    TPDFNode* Parent_;
    TPDFPage* Page_;
    TPDFNodeList Children;
};

class TPDFOutLineManager : public TPersistent {
public:
    TPDFOutLineManager(TStream* ObjStream, TPDFObjMemManager* ObjTable);

    TPDFNode* AddRoot(std::string_view Caption, TPDFPage* Page, int32_t ShowPos,
                      std::string_view URL, bool Bold, bool Italic, TColor Color);
    TPDFNode* Items(int32_t Index) const { return Roots.Items(Index); }
    uint32_t RootCount() const { return static_cast<uint32_t>(Roots.Count()); }
    uint32_t NodeCount() const;
    // Writes the outline; the outline dictionary's number, or -1 when empty.
    int32_t WriteOutlines();

private:
    void WriteNode(TPDFNode* Node, int32_t ParentNumber, bool First, bool Last, int32_t Prev);
    void WriteChildren(TPDFNode* Item);

    TStream* ObjStream;
    TPDFObjMemManager* ObjTable;
    TPDFNodeList Roots;
};
