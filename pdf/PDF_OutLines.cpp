#include "pdf/PDF_OutLines.h"

#include "pdf/PDF_Imposition.h"
#include "platform/Messages.h"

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
    if (Index < 0 || Index >= Count())
        throw EListError(Tr("Indexの指定が不正です。(%1)", Index));
    return Nodes[static_cast<size_t>(Index)].get();
}

// ---------------------------------------------------------------------------
// TPDFNode

TPDFNode::TPDFNode(TPDFNode* Parent, uint8_t Level, std::string_view Caption_, TPDFPage* Page,
                   int32_t ShowPos_, std::string_view URL_, bool Bold_, bool Italic_,
                   TColor Color_)
    : Caption(ShortText(Caption_)), URL(ShortText(URL_)), Color(Color_), ShowPos(ShowPos_),
      Italic(Italic_), Bold(Bold_), Level_(Level), Parent_(Parent), Page_(Page)
{
    if (!Page_ && URL.empty())
        URL = kDefaultOutlineURL;
}

TPDFNode* TPDFNode::AddChild(std::string_view Caption_, TPDFPage* Page, int32_t ShowPos_,
                             std::string_view URL_, bool Bold_, bool Italic_, TColor Color_)
{
    if (Level_ >= 4)
        throw EInvalidOperation(
            Tr("しおりの階層レベルは5段階までです。これ以上、子ノードを追加できません。"));
    return Children.Add(this, static_cast<uint8_t>(Level_ + 1), Caption_, Page, ShowPos_, URL_,
                        Bold_, Italic_, Color_);
}

uint32_t TPDFNode::ChildCount() const
{
    uint32_t total = static_cast<uint32_t>(Children.Count());
    for (int32_t i = 0; i < Children.Count(); ++i)
        total += Children.Items(i)->ChildCount();
    return total;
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
    return Roots.Add(nullptr, 0, Caption, Page, ShowPos, URL, Bold, Italic, Color);
}

uint32_t TPDFOutLineManager::NodeCount() const
{
    uint32_t total = RootCount();
    for (int32_t i = 0; i < Roots.Count(); ++i)
        total += Roots.Items(i)->ChildCount();
    return total;
}

int32_t TPDFOutLineManager::WriteOutlines()
{
    if (RootCount() == 0)
        return -1;

    // Items are numbered in depth-first pre-order right after the dictionary.
    const int32_t outlines = ObjTable->Count + 1;
    TPDFNode* last = Roots.Items(Roots.Count() - 1);
    const int32_t lastNumber =
        outlines + static_cast<int32_t>(NodeCount()) - static_cast<int32_t>(last->ChildCount());
    WritePDFObject(*ObjStream, *ObjTable,
                   "<<\n/Type /Outlines\n/First " + IntToStr(outlines + 1) + " 0 R\n/Last "
                       + IntToStr(lastNumber) + " 0 R\n/Count " + IntToStr(NodeCount())
                       + "\n>>\n");

    int32_t prev = 0;
    for (int32_t i = 0; i < Roots.Count(); ++i) {
        TPDFNode* node = Roots.Items(i);
        node->ObjectNumber = ObjTable->Count + 1;
        WriteNode(node, outlines, i == 0, i == Roots.Count() - 1, prev);
        prev = node->ObjectNumber;
        if (node->Count() > 0)
            WriteChildren(node);
    }
    return outlines;
}

void TPDFOutLineManager::WriteChildren(TPDFNode* Item)
{
    int32_t prev = 0;
    const int32_t count = Item->Count();
    for (int32_t i = 0; i < count; ++i) {
        TPDFNode* child = Item->Items(i);
        child->ObjectNumber = ObjTable->Count + 1;
        WriteNode(child, Item->ObjectNumber, i == 0, i == count - 1, prev);
        prev = child->ObjectNumber;
        if (child->Count() > 0)
            WriteChildren(child);
    }
}

void TPDFOutLineManager::WriteNode(TPDFNode* Node, int32_t ParentNumber, bool First, bool Last,
                                   int32_t Prev)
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
    if (Node->Count() > 0) {
        TPDFNode* lastChild = Node->Items(Node->Count() - 1);
        body += "/First " + IntToStr(k + 1) + " 0 R\n/Last "
                + IntToStr(k + descendants - static_cast<int32_t>(lastChild->ChildCount()))
                + " 0 R\n";
    }
    if (!Last)
        body += "/Next " + IntToStr(k + descendants + 1) + " 0 R\n";
    if (!First)
        body += "/Prev " + IntToStr(Prev) + " 0 R\n";
    body += "/Count " + IntToStr(descendants) + "\n";
    if (Node->Color != 0)
        body += "/C [" + FormatPDFColor(Node->Color, "") + "]\n";
    if (Node->Bold && Node->Italic)
        body += "/F 3\n";
    else if (Node->Bold)
        body += "/F 2\n";
    else if (Node->Italic)
        body += "/F 1\n";
    body += ">>\n";
    WritePDFObject(*ObjStream, *ObjTable, body);
}
