// The document outline (bookmarks): a tree of up to five levels, written as
// outline objects when the document is saved.
#pragma once

#include "pdf/PDF_Page.h"

#include <climits>
#include <memory>
#include <vector>

// Link of an item that has neither a page nor a URL.
inline constexpr const char* kDefaultOutlineURL = "https://vellumark.example.org/";

class TPDFNode;

// The page items of a whole outline (see TPDFNode::AddPageItem), one record
// after another: the page object's number and the top shown (each in as few
// bytes as it needs, usually 2 or 3), the caption's length and the caption,
// in blocks of 64 KiB.
class TPDFPageItemStore {
public:
    static constexpr int32_t kNoTop = INT32_MIN; // the reader's position kept
    // Appends a record; returns where it starts.
    uint64_t Add(int32_t PageNumber, int32_t Top, std::string_view Caption);
    // Where the next record will start.
    uint64_t End() const;

    struct TItem {
        int32_t PageNumber;
        int32_t Top;
        std::string_view Caption;
    };
    // The record at Position; Position moves past it.
    TItem Read(uint64_t& Position) const;

private:
    static constexpr size_t kBlock = 64 << 10;
    std::vector<std::unique_ptr<char[]>> Blocks_;
    size_t Used_ = kBlock; // in the last block
};

class TPDFNodeList : public TPersistent {
public:
    TPDFNode* Add(TPDFNode* Parent, uint8_t Level, std::string_view Caption, TPDFPage* Page,
                  int32_t ShowPos, std::string_view URL, bool Bold, bool Italic, TColor Color);
    TPDFNode* Items(int32_t Index) const;
    // The items that are nodes (page items are not counted).
    int32_t Count() const { return static_cast<int32_t>(Nodes.size()); }

private:
    friend class TPDFNode;
    friend class TPDFOutLineManager;
    // Page items added one after another, between the same two nodes.
    struct TPageItemRun {
        int32_t Before; // the nodes added before them
        uint32_t Count;
        uint64_t Begin, End; // in the page item store
    };
    void AddPageItem(TPDFPageItemStore& Store, int32_t PageNumber, int32_t Top,
                     std::string_view Caption);
    // Items of every kind, with their descendants.
    uint32_t Descendants() const;
    bool Empty() const { return Nodes.empty() && Runs.empty(); }
    // The descendants of the last item.
    uint32_t LastDescendants() const;

    std::vector<std::unique_ptr<TPDFNode>> Nodes;
    std::vector<TPageItemRun> Runs;
};

class TPDFNode : public TPersistent {
public:
    TPDFNode(TPDFNode* Parent, uint8_t Level, std::string_view Caption, TPDFPage* Page,
             int32_t ShowPos, std::string_view URL, bool Bold, bool Italic, TColor Color);

    TPDFNode* AddChild(std::string_view Caption, TPDFPage* Page, int32_t ShowPos,
                       std::string_view URL, bool Bold, bool Italic, TColor Color);
    // A child item that leads to Page, ShowPos points below its top (a
    // negative ShowPos keeps the reader's position), in the default colour
    // and style, that has no children and is not reached again: written as
    // AddChild's item would be, but kept in a few bytes beside its caption
    // instead of as a node, so that an item for every page of a long
    // document costs little. Items() and Count() pass over it.
    void AddPageItem(std::string_view Caption, const TPDFPage* Page, int32_t ShowPos = 0);
    TPDFNode* Items(int32_t Index) const { return Children.Items(Index); }
    int32_t Count() const { return Children.Count(); }
    // Every item below this one, page items included.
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
    TPDFPageItemStore* PageItems_ = nullptr; // the outline's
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
    // The sheets the pages go on; page items then lead to the sheet.
    void SetImposition(const TPDFImposition* Imposition) { Imposition_ = Imposition; }

private:
    // Writes the items of List, numbered from the next free number on, each
    // followed by its descendants.
    void WriteList(const TPDFNodeList& List, int32_t ParentNumber);
    void WriteNode(TPDFNode* Node, int32_t ParentNumber, bool Last, int32_t Prev);
    void WritePageItem(const TPDFPageItemStore::TItem& Item, int32_t ParentNumber, bool Last,
                       int32_t Prev);

    TStream* ObjStream;
    TPDFObjMemManager* ObjTable;
    TPDFPageItemStore PageItems_;
    TPDFNodeList Roots;
    const TPDFImposition* Imposition_ = nullptr;
};
