/*
 * Builds the outline tree in memory and writes it as outline objects when the document is saved.
 * Nodes hold their captions and targets as objects, while page items are packed as records in one
 * shared byte store; each list marks where runs of page items fall between its nodes.
 * WriteOutlines numbers every item in depth-first order right after the outline dictionary, so
 * /First, /Last and /Next are computed from descendant counts before the items are written. An
 * imposition, when set, turns page-item targets into places on the sheets.
 */
#include "pdf/PDF_OutLines.h"

#include "pdf/PDF_Imposition.h"
#include "platform/Messages.h"

#include <cstring>

// ---------------------------------------------------------------------------
// TPDFPageItemStore

uint64_t TPDFPageItemStore::End() const
{
    // With no blocks the store is empty and ends at 0. Otherwise the end lies Used_ bytes into the
    // last block, and every earlier block counts as full.
    return Blocks_.empty() ? 0 : (Blocks_.size() - 1) * kBlock + Used_;
}

namespace {

// Unsigned LEB128: seven bits a byte, low first.
char* PutVarint(char* P, uint64_t Value)
{
    while (Value >= 0x80) {
        *P++ = static_cast<char>(Value | 0x80);
        Value >>= 7;
    }
    *P++ = static_cast<char>(Value);
    return P;
}

const char* GetVarint(const char* P, uint64_t& Value)
{
    Value = 0;
    for (int Shift = 0;; Shift += 7) {
        const auto Byte = static_cast<unsigned char>(*P++);
        Value |= static_cast<uint64_t>(Byte & 0x7F) << Shift;
        if (Byte < 0x80)
            return P;
    }
}

// Signed values by their distance from zero: 0, -1, 1, -2 ... as 0, 1, 2, 3 ...
uint64_t ZigZag(int32_t Value)
{
    return (static_cast<uint64_t>(static_cast<uint32_t>(Value)) << 1) ^ (Value < 0 ? ~uint64_t{0} : 0);
}

int32_t UnZigZag(uint64_t Value)
{
    return static_cast<int32_t>(static_cast<uint32_t>(Value >> 1) ^ (0u - static_cast<uint32_t>(Value & 1)));
}

// The most a record takes: two numbers of five bytes, the caption's length
// and 255 bytes of caption.
constexpr size_t kMaxRecord = 5 + 5 + 1 + 255;

} // namespace

uint64_t TPDFPageItemStore::Add(int32_t PageNumber, int32_t Top, std::string_view Caption)
{
    if (PageNumber <= 0)
        throw EInvalidOperation(Tr("値が不正です。"));
    Caption = Caption.substr(0, 255);
    // Used_ starts at kBlock, so the first Add always opens a block. A record goes into a new
    // block whenever the worst-case record size might not fit in the rest of the current one.
    if (Used_ + kMaxRecord > kBlock) {
        // A record never straddles two blocks: a page number of 0 marks
        // the unused rest of a block.
        if (!Blocks_.empty() && Used_ < kBlock)
            Blocks_.back()[Used_] = 0;
        Blocks_.push_back(std::make_unique<char[]>(kBlock));
        Used_ = 0;
    }
    const uint64_t At = End();
    char* Start = Blocks_.back().get() + Used_;
    // A page number is at least 1, so its first byte is never 0. That is what lets a 0 byte mark
    // the unused rest of a block.
    char* P = PutVarint(Start, static_cast<uint32_t>(PageNumber));
    P = PutVarint(P, ZigZag(Top));
    *P++ = static_cast<char>(Caption.size());
    std::memcpy(P, Caption.data(), Caption.size());
    // Example: page 5, top 10 and caption "Ch" take 1 + 1 + 1 + 2 = 5 bytes.
    Used_ += static_cast<size_t>(P - Start) + Caption.size();
    return At;
}

TPDFPageItemStore::TItem TPDFPageItemStore::Read(uint64_t& Position) const
{
    for (;;) {
        const size_t Block = Position / kBlock, At = Position % kBlock;
        const char* Start = Blocks_[Block].get() + At;
        // Page numbers are never 0, so a 0 here can only be the end-of-block marker. Reading goes
        // on at the start of the next block.
        if (*Start == 0) { // the unused rest of a block
            Position = (Block + 1) * kBlock;
            continue;
        }
        uint64_t Page, Top;
        const char* P = GetVarint(GetVarint(Start, Page), Top);
        const size_t Length = static_cast<unsigned char>(*P++);
        // The caption points into the block, so it stays valid only while the store lives.
        TItem Item{static_cast<int32_t>(Page), UnZigZag(Top), std::string_view(P, Length)};
        Position += static_cast<uint64_t>(P - Start) + Length;
        return Item;
    }
}

// ---------------------------------------------------------------------------
// TPDFNodeList

TPDFNode* TPDFNodeList::Add(TPDFNode* Parent, uint8_t Level, std::string_view Caption,
                            TPDFPage* Page, int32_t ShowPos, std::string_view URL, bool Bold,
                            bool Italic, TColor Color)
{
    Nodes.push_back(std::make_unique<TPDFNode>(Parent, Level, Caption, Page, ShowPos, URL, Bold,
                                               Italic, Color));
    return Nodes.back().get();
}

TPDFNode* TPDFNodeList::Items(int32_t Index) const
{
    if (Nodes.empty())
        throw EListError(Tr("オブジェクトは作成されていません。"));
    // An empty list throws a different message from an index that is out of range.
    if (Index < 0 || Index >= Count())
        throw EListError(Tr("Indexの指定が不正です。(%1)", Index));
    return Nodes[static_cast<size_t>(Index)].get();
}

void TPDFNodeList::AddPageItem(TPDFPageItemStore& Store, int32_t PageNumber, int32_t Top,
                               std::string_view Caption)
{
    const int32_t Before = Count();
    const uint64_t At = Store.Add(PageNumber, Top, Caption);
    // The run grows while nothing else came between; else a new run.
    if (!Runs.empty() && Runs.back().Before == Before && Runs.back().End == At) {
        ++Runs.back().Count;
        Runs.back().End = Store.End();
        return;
    }
    Runs.push_back({Before, 1, At, Store.End()});
}

uint32_t TPDFNodeList::Descendants() const
{
    uint32_t Total = 0;
    for (const TPageItemRun& Run : Runs)
        Total += Run.Count;
    for (const auto& Node : Nodes)
        Total += 1 + Node->ChildCount();
    return Total;
}

uint32_t TPDFNodeList::LastDescendants() const
{
    // A run with Before equal to Count comes after the last node, so the last item is a page item
    // and has no descendants.
    if (!Runs.empty() && Runs.back().Before == Count())
        return 0;
    return Nodes.empty() ? 0 : Nodes.back()->ChildCount();
}

// ---------------------------------------------------------------------------
// TPDFNode

TPDFNode::TPDFNode(TPDFNode* Parent, uint8_t Level, std::string_view Caption_, TPDFPage* Page,
                   int32_t ShowPos_, std::string_view URL_, bool Bold_, bool Italic_,
                   TColor Color_)
    : Caption(ShortText(Caption_)), URL(ShortText(URL_)), Color(Color_), ShowPos(ShowPos_),
      Italic(Italic_), Bold(Bold_), Level_(Level), Parent_(Parent), Page_(Page)
{
    // Every node thus has either a page or a URL, and WriteNode relies on this to choose between a
    // destination and a URI action.
    if (!Page_ && URL.empty())
        URL = kDefaultOutlineURL;
}

TPDFNode* TPDFNode::AddChild(std::string_view Caption_, TPDFPage* Page, int32_t ShowPos_,
                             std::string_view URL_, bool Bold_, bool Italic_, TColor Color_)
{
    // Roots are level 0, so levels 0 to 4 give the five allowed levels.
    if (Level_ >= 4)
        throw EInvalidOperation(
            Tr("しおりの階層レベルは5段階までです。これ以上、子ノードを追加できません。"));
    TPDFNode* Child = Children.Add(this, static_cast<uint8_t>(Level_ + 1), Caption_, Page,
                                   ShowPos_, URL_, Bold_, Italic_, Color_);
    // All nodes of one outline share the manager's store. AddRoot sets the pointer, and each child
    // inherits it.
    Child->PageItems_ = PageItems_;
    return Child;
}

void TPDFNode::AddPageItem(std::string_view Caption_, const TPDFPage* Page, int32_t ShowPos_)
{
    if (Level_ >= 4)
        throw EInvalidOperation(
            Tr("しおりの階層レベルは5段階までです。これ以上、子ノードを追加できません。"));
    if (!Page)
        throw EInvalidPointer(Tr("オブジェクトハンドルが不正です。"));
    // The store keeps PDF coordinates, which count up from the bottom. Example: a page 842 high
    // with ShowPos 100 gives Top 742.
    const int32_t Top = ShowPos_ < 0 ? TPDFPageItemStore::kNoTop : Page->Height() - ShowPos_;
    // ID() plus 1 is the page object's number, which is the number WritePage gives it.
    Children.AddPageItem(*PageItems_, Page->ID() + 1, Top, Caption_);
}

uint32_t TPDFNode::ChildCount() const
{
    return Children.Descendants();
}

// ---------------------------------------------------------------------------
// TPDFOutLineManager

TPDFOutLineManager::TPDFOutLineManager(TStream* ObjStream_, TPDFObjMemManager* ObjTable_)
    : ObjStream(ObjStream_), ObjTable(ObjTable_)
{
}

TPDFNode* TPDFOutLineManager::AddRoot(std::string_view Caption, TPDFPage* Page, int32_t ShowPos,
                                      std::string_view URL, bool Bold, bool Italic, TColor Color)
{
    TPDFNode* Root = Roots.Add(nullptr, 0, Caption, Page, ShowPos, URL, Bold, Italic, Color);
    Root->PageItems_ = &PageItems_;
    return Root;
}

uint32_t TPDFOutLineManager::NodeCount() const
{
    return Roots.Descendants();
}

int32_t TPDFOutLineManager::WriteOutlines()
{
    if (Roots.Empty())
        return -1;

    // Items are numbered in depth-first pre-order right after the dictionary.
    const int32_t outlines = ObjTable->Count + 1;
    const int32_t total = static_cast<int32_t>(NodeCount());
    // Example: root A has two children and root B has one. Total is 5, so A is outlines+1 and B is
    // outlines+4. LastDescendants is 1, so Last is outlines+5-1, which is B.
    const int32_t lastNumber = outlines + total - static_cast<int32_t>(Roots.LastDescendants());
    WritePDFObject(*ObjStream, *ObjTable,
                   "<<\n/Type /Outlines\n/First " + IntToStr(outlines + 1) + " 0 R\n/Last "
                       + IntToStr(lastNumber) + " 0 R\n/Count " + IntToStr(total) + "\n>>\n");
    WriteList(Roots, outlines);
    return outlines;
}

void TPDFOutLineManager::WriteList(const TPDFNodeList& List, int32_t ParentNumber)
{
    // Nodes and runs of page items in the order they were added.
    int32_t prev = 0;
    const int32_t nodes = List.Count();
    size_t run = 0;
    // The loop runs one step past the last node, so runs added after every node are still written.
    for (int32_t i = 0; i <= nodes; ++i) {
        for (; run < List.Runs.size() && List.Runs[run].Before == i; ++run) {
            const auto& Run = List.Runs[run];
            uint64_t at = Run.Begin;
            for (uint32_t k = 0; k < Run.Count; ++k) {
                // Only the very last page item of the list, with no nodes after it, goes without
                // /Next.
                const bool last = i == nodes && run + 1 == List.Runs.size() && k + 1 == Run.Count;
                const int32_t number = ObjTable->Count + 1;
                WritePageItem(PageItems_.Read(at), ParentNumber, last, prev);
                prev = number;
            }
        }
        if (i == nodes)
            break;
        TPDFNode* node = List.Nodes[static_cast<size_t>(i)].get();
        // Runs left now follow the last node.
        const bool last = i + 1 == nodes && run == List.Runs.size();
        // WritePDFObject gives the next free number, so the number is known before writing.
        // Children take the numbers that follow, which matches the pre-order numbering.
        node->ObjectNumber = ObjTable->Count + 1;
        WriteNode(node, ParentNumber, last, prev);
        prev = node->ObjectNumber;
        if (!node->Children.Empty())
            WriteList(node->Children, node->ObjectNumber);
    }
}

void TPDFOutLineManager::WritePageItem(const TPDFPageItemStore::TItem& Item, int32_t ParentNumber,
                                       bool Last, int32_t Prev)
{
    // As WriteNode writes a node with a page and no children.
    const int32_t k = ObjTable->Count + 1;
    std::string body = "<<\n/Parent " + IntToStr(ParentNumber) + " 0 R\n/Dest [ ";
    if (Imposition_) {
        // The stored number minus 1 is the page's object ID, the key DestinationOf expects.
        body += Imposition_->DestinationOf(Item.PageNumber - 1, Item.Top,
                                           Item.Top != TPDFPageItemStore::kNoTop);
    } else {
        body += IntToStr(Item.PageNumber) + " 0 R /XYZ null ";
        body += Item.Top == TPDFPageItemStore::kNoTop ? std::string("null") : IntToStr(Item.Top);
        body += " null";
    }
    body += " ]\n/Title " + EncodeTextString(Item.Caption) + "\n";
    if (!Last)
        body += "/Next " + IntToStr(k + 1) + " 0 R\n";
    if (Prev != 0)
        body += "/Prev " + IntToStr(Prev) + " 0 R\n";
    body += "/Count 0\n>>\n";
    WritePDFObject(*ObjStream, *ObjTable, body);
}

void TPDFOutLineManager::WriteNode(TPDFNode* Node, int32_t ParentNumber, bool Last, int32_t Prev)
{
    const int32_t k = Node->ObjectNumber;
    const int32_t descendants = static_cast<int32_t>(Node->ChildCount());
    std::string body = "<<\n/Parent " + IntToStr(ParentNumber) + " 0 R\n";

    // Target: a web link without a page, else a place on the page.
    if (!Node->Page())
        body += "/A << /S /URI /URI (" + EscapePDFString(Node->URL) + ") >>\n";
    else
        body += "/Dest [ " + PDFDestination(*Node->Page(), Node->ShowPos) + " ]\n";

    body += "/Title " + EncodeTextString(Node->Caption) + "\n";
    if (!Node->Children.Empty()) {
        body += "/First " + IntToStr(k + 1) + " 0 R\n/Last "
                + IntToStr(k + descendants - static_cast<int32_t>(Node->Children.LastDescendants()))
                + " 0 R\n";
    }
    if (!Last)
        body += "/Next " + IntToStr(k + descendants + 1) + " 0 R\n";
    if (Prev != 0)
        body += "/Prev " + IntToStr(Prev) + " 0 R\n";
    // A positive count shows the item open, with all its descendants visible.
    body += "/Count " + IntToStr(descendants) + "\n";
    if (Node->Color != 0)
        body += "/C [" + FormatPDFColor(Node->Color, "") + "]\n";
    // These are the outline item flag bits: 1 italic and 2 bold, so 3 means both.
    if (Node->Bold && Node->Italic)
        body += "/F 3\n";
    else if (Node->Bold)
        body += "/F 2\n";
    else if (Node->Italic)
        body += "/F 1\n";
    body += ">>\n";
    WritePDFObject(*ObjStream, *ObjTable, body);
}
