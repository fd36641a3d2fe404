/*
 * Keeps pages small until the save by storing interned numbers for their font lists and shapes,
 * and by handing each finished page's content to a spool that compresses it in the background. A
 * page gets a live canvas from the manager only while it is drawn on; releasing the canvas stores
 * its attributes back as a shared shape. WritePages first hands over every page's content, then
 * writes each page object followed by its content stream, which waits for the spool.
 */
#include "pdf/PDF_Page.h"
#include "platform/Messages.h"

#include "pdf/PDF_Annotation.h"

#include "platform/Cancel.h"

#include <cmath>
#include <new>
#include <type_traits>

namespace {

struct PaperSize {
    int32_t Width;
    int32_t Height;
};

// Portrait sizes in points: A3, A4, A5, B4 (JIS), B5 (JIS), then Letter,
// Legal, Tabloid (Ledger in landscape), A6, B6 (JIS). Millimetre sizes are
// rounded to whole points.
constexpr PaperSize kPapers[TPDFPageManager::MaxPaperSize + 1] = {
    {842, 1191}, {595, 842},  {420, 595},  {729, 1032}, {516, 729},
    {612, 792},  {612, 1008}, {792, 1224}, {298, 420},  {363, 516}};

} // namespace

// ---------------------------------------------------------------------------
// TPDFPage

TPDFPage::TPDFPage(TPDFPageManager* PageManager_, TStream* ObjStream,
                   TPDFObjMemManager* ObjTable, int32_t Width, int32_t Height)
    : PageManager(PageManager_), ID_(ObjTable->Count),
      Shape_(PageManager_->SharedShape({Width, Height, TPDFCanvasAttributes{}})),
      FontResources_(PageManager_->FontResourceList({}))
{
    (void)ObjStream; // reached through the manager
    // The page object and its content stream take their numbers now and are
    // written when the document is saved.
    for (int i = 0; i < 2; ++i) {
        // The page object becomes number ID_+1 and its content stream number ID_+2, with table
        // slots ID_ and ID_+1.
        ++ObjTable->Count;
        ObjTable->CheckCapacity();
    }
}

void TPDFPage::UseFont(const TPDFFontEntry* Entry)
{
    if (!Entry)
        throw EInvalidPointer(Tr("オブジェクトハンドルが不正です。"));
    // The entry is compared as a whole, so the same name with another reference counts as a
    // different resource.
    std::string resource = ShortText("/" + Entry->Name + " " + Entry->Reference);
    for (const std::string& existing : FontResources())
        if (existing == resource)
            throw EInvalidOperation(Tr("このオブジェクトは既に追加されています。"));
    // Lists are interned by the manager, so pages using the same fonts share one stored list.
    FontResources_ = PageManager->FontResourceList(FontResources(), std::move(resource));
}

void TPDFPage::UseFontOnce(const TPDFFontEntry* Entry)
{
    if (!Entry)
        throw EInvalidPointer("オブジェクトハンドルが不正です。");
    const std::string name = "/" + Entry->Name + " ";
    // Only the name is matched here, so a font already present under this name is not added again.
    for (const std::string& existing : FontResources())
        if (existing.starts_with(name))
            return;
    UseFont(Entry);
}

void TPDFPage::WritePage(std::string_view ParentRef)
{
    // The page object.
    std::string obj = "<<\n/Type /Page\n/Parent ";
    obj += ParentRef;
    obj += "\n/Resources\n<<\n";
    const char* procSet = "/PDF";
    const std::vector<std::string>& fonts = FontResources();
    if (!fonts.empty()) {
        obj += "/Font\n<<";
        for (const std::string& resource : fonts) {
            obj += ' ';
            obj += resource;
        }
        obj += " >>\n";
        // /Text is listed only when the page has fonts.
        procSet = "/PDF /Text";
    }
    obj += "/ProcSet [ ";
    obj += procSet;
    obj += " ]\n>>\n/MediaBox [ 0 0 " + IntToStr(Width()) + " " + IntToStr(Height()) + " ]\n";
    if (PageManager->Annotations_)
        obj += PageManager->Annotations_->AnnotsEntry(*this);
    if (Overlay_ != 0)
        obj += "/Contents [ " + IntToStr(ID_ + 2) + " 0 R " + IntToStr(Overlay_) + " 0 R ]\n>>\n";
    else
        obj += "/Contents " + IntToStr(ID_ + 2) + " 0 R\n>>\n";
    TStream* ObjStream = PageManager->ObjStream;
    TPDFObjMemManager* ObjTable = PageManager->ObjTable;
    // The offset goes in before the object is written, since the table records where each object
    // starts.
    ObjTable->Items[ID_] = static_cast<int32_t>(ObjStream->Position());
    ObjStream->WriteText(IntToStr(ID_ + 1) + " 0 obj\n");
    ObjStream->WriteText(obj);
    ObjStream->WriteText("endobj\n");
    WriteContent();
}

void TPDFPage::WriteContent()
{
    // The content stream, compressed when the manager asks for it.
    TStream* ObjStream = PageManager->ObjStream;
    TPDFObjMemManager* ObjTable = PageManager->ObjTable;
    // Content must be handed over at the manager's present compression level before it is waited
    // for and copied out.
    PrepareContent();
    TPDFContentSpool& spool = PageManager->Spool_;
    spool.Wait(Slot_);
    ObjTable->Items[ID_ + 1] = static_cast<int32_t>(ObjStream->Position());
    std::string head = IntToStr(ID_ + 2) + " 0 obj\n<< /Length " + IntToStr(Slot_.Size);
    // Slot_.Level, not the manager's setting, decides the filter, because it says how the spooled
    // bytes were actually compressed.
    head += Slot_.Level != pdfNone ? " /Filter /FlateDecode >>\nstream\n" : " >>\nstream\n";
    ObjStream->WriteText(head);
    spool.CopyTo(Slot_, *ObjStream);
    ObjStream->WriteText(Slot_.Level != pdfNone ? "\nendstream\nendobj\n" : "endstream\nendobj\n");
}

void TPDFPage::Finish()
{
    // Content already handed over is not submitted again. The canvas is released either way.
    if (!Slot_.HandedOver) {
        TPDFContentSpool& spool = PageManager->Spool_;
        // Any error a worker has raised comes up here, before more content is queued.
        spool.ThrowIfFailed();
        TPDFCanvas& canvas = Canvas(); // the manager's last canvas now
        std::string content = canvas.HandOver(*PageManager->LastCanvas_);
        // AddPageSize uses this size to reserve room for the next page's content.
        PageManager->ContentSizeHint_ = content.size();
        spool.Submit(Slot_, std::move(content), PageManager->CompressType);
    }
    PageManager->ReleaseCanvas(*this);
}

void TPDFPage::PrepareContent()
{
    // Content compressed at a level other than the present one is taken back first, so that Finish
    // hands it over again at the present level.
    if (Slot_.HandedOver && Slot_.Level != PageManager->CompressType)
        (void)Canvas().Content(); // takes it back
    Finish();
}

void TPDFPage::TakeBackContent(std::string& Content)
{
    TPDFContentSpool& spool = PageManager->Spool_;
    spool.Wait(Slot_);
    std::string data = spool.Read(Slot_);
    if (Slot_.Level != pdfNone)
        Content = DecompressStream(data);
    else
        Content = std::move(data);
    // The slot is emptied, so the page counts as not handed over again.
    Slot_ = TPDFContentSlot{};
}

// ---------------------------------------------------------------------------
// TPDFPageList

void TPDFPageList::Add(TPDFPageManager* PageManager, TStream* ObjStream,
                       TPDFObjMemManager* ObjTable, int32_t Width, int32_t Height)
{
    // Pages need no destructor: a block's memory is simply given back.
    static_assert(std::is_trivially_destructible_v<TPDFPage>);
    // A new block opens whenever the count reaches a multiple of kBlockPages. Pages never move, so
    // the pointers Items returns stay valid as pages are added.
    if (Count_ % kBlockPages == 0)
        Blocks.push_back(std::make_unique_for_overwrite<TBlock>());
    new (Blocks.back()->Bytes + Count_ % kBlockPages * sizeof(TPDFPage))
        TPDFPage(PageManager, ObjStream, ObjTable, Width, Height);
    ++Count_;
}

TPDFPage* TPDFPageList::Items(int32_t Index) const
{
    if (Count_ == 0)
        throw EListError(Tr("オブジェクトは作成されていません。"));
    if (Index < 0 || Index >= Count())
        throw EListError(Tr("Indexの指定が不正です。(%1)", Index));
    // The page at Index sits in block Index / kBlockPages, at slot Index % kBlockPages.
    return std::launder(reinterpret_cast<TPDFPage*>(
        Blocks[static_cast<size_t>(Index / kBlockPages)]->Bytes + Index % kBlockPages * sizeof(TPDFPage)));
}

// ---------------------------------------------------------------------------
// TPDFPageManager

TPDFPageManager::TPDFPageManager(TStream* ObjStream_, TPDFObjMemManager* ObjTable_,
                                 std::unique_ptr<TBlockStore> Store)
    : ObjStream(ObjStream_), ObjTable(ObjTable_),
      Spool_(Store ? std::move(Store) : TBlockStore::CreateMemory())
{
}

uint32_t TPDFPageManager::FontResourceList(const std::vector<std::string>& List,
                                           std::string Resource)
{
    std::vector<std::string> longer = List;
    if (!Resource.empty())
        longer.push_back(std::move(Resource));
    // Equal lists map to the first number given, and only new lists get an entry in
    // FontResourcesByNumber_.
    const auto [at, added] = FontResourceLists_.try_emplace(std::move(longer),
                                                           static_cast<uint32_t>(FontResourcesByNumber_.size()));
    if (added)
        FontResourcesByNumber_.push_back(&at->first);
    return at->second;
}

uint32_t TPDFPageManager::SharedShape(const TShape& Shape)
{
    const auto [at, added] = Shapes_.try_emplace(Shape, static_cast<uint32_t>(ShapesByNumber_.size()));
    if (added)
        ShapesByNumber_.push_back(Shape);
    return at->second;
}

TPDFCanvas& TPDFPageManager::FindCanvas(TPDFPage& Page)
{
    auto at = LiveCanvases_.find(&Page);
    if (at == LiveCanvases_.end()) {
        const TShape& shape = ShapesByNumber_[Page.Shape_];
        auto live = std::make_unique<TLiveCanvas>(Page, shape.Width, shape.Height);
        live->Canvas.SetAttributes(shape.Attributes);
        // Content already handed over is left for the live canvas to deal with, rather than read
        // back now.
        if (Page.Slot_.HandedOver)
            live->Canvas.LeaveContentWith(*live);
        at = LiveCanvases_.emplace(&Page, std::move(live)).first;
    }
    // The last page and canvas are cached, and Finish hands content over through LastCanvas_.
    LastPage_ = &Page;
    LastCanvas_ = at->second.get();
    return LastCanvas_->Canvas;
}

void TPDFPageManager::ReleaseCanvas(TPDFPage& Page)
{
    const auto at = LiveCanvases_.find(&Page);
    if (at == LiveCanvases_.end())
        return;
    // The canvas attributes go back into a shared shape, so the next FindCanvas for this page
    // starts from them.
    TShape shape = ShapesByNumber_[Page.Shape_];
    shape.Attributes = at->second->Canvas.Attributes();
    Page.Shape_ = SharedShape(shape);
    // The cache is cleared so it never points to a canvas that has been erased.
    if (LastPage_ == &Page) {
        LastPage_ = nullptr;
        LastCanvas_ = nullptr;
    }
    LiveCanvases_.erase(at);
}

TPDFPage* TPDFPageManager::AddPage(uint8_t PaperSize, bool Landscape)
{
    if (PaperSize > MaxPaperSize)
        throw EInvalidOperation(Tr("値が不正です。"));
    const auto& paper = kPapers[PaperSize];
    // Landscape swaps the portrait width and height.
    return Landscape ? AddPageSize(paper.Height, paper.Width)
                     : AddPageSize(paper.Width, paper.Height);
}

TPDFPage* TPDFPageManager::AddPageSize(int32_t Width, int32_t Height)
{
    Pages.Add(this, ObjStream, ObjTable, Width, Height);
    TPDFPage* page = Pages.Items(Pages.Count() - 1);
    // Pages of a document tend to be alike: room for what the last finished
    // one needed saves growing the content step by step.
    if (ContentSizeHint_ > 0)
        page->Canvas().Reserve(ContentSizeHint_ + ContentSizeHint_ / 8);
    return page;
}

void TPDFPageManager::WritePages(std::string_view ParentRef, const TPDFProgressProc& Progress)
{
    const int32_t count = Pages.Count();
    // Every content is handed over first, so that workers compress the next
    // pages while the earlier ones are written.
    for (int32_t i = 0; i < count; ++i)
        Pages.Items(i)->PrepareContent();
    for (int32_t i = 0; i < count; ++i) {
        CheckCancel();
        Pages.Items(i)->WritePage(ParentRef);
        // With a single page, i / (count - 1) would divide by zero, so no progress is reported.
        // Example: with 5 pages, page 2 reports 50.
        if (Progress && count > 1)
            Progress(0, 100, static_cast<int32_t>(std::lround(i * 100.0 / (count - 1))), false);
    }
}

// What every page keeps until the save stays small (see TPDFPage).
static_assert(sizeof(TPDFPage) <= 40);
// Every page owns a slot, so the slot's size adds to what each page keeps.
static_assert(sizeof(TPDFContentSlot) <= 16);
