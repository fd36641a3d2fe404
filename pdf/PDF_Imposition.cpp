/*
 * Lays the document's pages out on sheets, or as a booklet. At one page per sheet each page stays
 * as it is; at 2, 4 or 8 pages per sheet the pages are scaled into a grid of cells. Plan must run
 * before anything is written. It maps page IDs to indexes, picks the pages in the ranges, works
 * out each cell's placement, puts pages on sheets and reserves the object numbers of the sheets
 * and their cell streams. WriteSheets then writes the pages' content streams, one opening stream
 * per cell, a shared closing stream and each sheet's page object. Pages left out are written as
 * null objects. PlacementOf, DestinationOf and PlaceOnSheet move points given in page units onto
 * the sheet, for links and annotations.
 */
#include "pdf/PDF_Imposition.h"

#include "pdf/PDF_Annotation.h"
#include "platform/Cancel.h"
#include "platform/Messages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// A number of a content stream or a destination: at most two decimals.
std::string Number(double Value)
{
    // "%.2f" always writes a decimal point, so the stripping below stops at it. For example, 12.50
    // becomes "12.5", 100.00 becomes "100", and -0.001 becomes "-0.00", then "-0", and is returned
    // as "0".
    char Text[32];
    std::snprintf(Text, sizeof Text, "%.2f", Value);
    std::string Result = Text;
    while (Result.back() == '0')
        Result.pop_back();
    if (Result.back() == '.')
        Result.pop_back();
    return Result == "-0" ? "0" : Result;
}

// The numbers of a page's "/Annots [ ... ]" line, as " n 0 R" each.
std::string AnnotsOf(const TPDFAnnotationManager* Annotations, const TPDFPage& Page)
{
    // Without an annotation manager, or when the entry has no brackets, the sheet gets nothing
    // from this page.
    if (!Annotations)
        return {};
    std::string Entry = Annotations->AnnotsEntry(Page);
    const size_t Open = Entry.find('['), Close = Entry.rfind(']');
    if (Open == std::string::npos || Close == std::string::npos)
        return {};
    // Keeps only the text between the first '[' and the last ']', so the references of several
    // pages can be joined into one array.
    return Entry.substr(Open + 1, Close - Open - 1);
}

} // namespace

TPDFImposition::TPDFImposition(TPDFPageManager& Pages, TStream* ObjStream,
                               TPDFObjMemManager* ObjTable, TPDFImpositionOptions Options)
    : Pages_(Pages), ObjStream_(ObjStream), ObjTable_(ObjTable), Options_(std::move(Options))
{
    // A booklet always puts two pages on a side, whatever count was asked for.
    if (Options_.Booklet)
        Options_.PagesPerSheet = 2;
    const int N = Options_.PagesPerSheet;
    if (N != 1 && N != 2 && N != 4 && N != 8)
        throw EInvalidOperation(Tr("値が不正です。"));
}

void TPDFImposition::Plan()
{
    const int32_t Count = Pages_.Count();
    // Reserves the next object number; successive calls give consecutive numbers.
    auto TakeNumber = [this] {
        ++ObjTable_->Count;
        ObjTable_->CheckCapacity();
        return ObjTable_->Count;
    };
    Sheets_.clear();
    Cells_.clear();
    Index_.clear();
    Placements_.assign(static_cast<size_t>(Count), TPlacement{});
    std::vector<int32_t> Kept;
    for (int32_t I = 0; I < Count; ++I) {
        // Index_ lets a page ID be turned into its index later, for destinations and annotation
        // rectangles.
        Index_[Pages_.GetPage(I)->ID()] = I;
        // Ranges are inclusive and 1-based. For example, {2, 3} keeps the indexes 1 and 2.
        const bool InRange = std::any_of(Options_.Ranges.begin(), Options_.Ranges.end(),
                                         [I](const auto& R) { return I + 1 >= R.first && I + 1 <= R.second; });
        if (Options_.Ranges.empty() || InRange)
            Kept.push_back(I);
    }
    if (Kept.empty())
        throw EInvalidOperation(Tr("指定されたページ範囲に、ページがありません。(全 %1 ページ)", Count));

    // The first page's size sets the sheet and every cell for all pages.
    const TPDFPage& First = *Pages_.GetPage(0);
    const int32_t W = First.Width(), H = First.Height();
    if (Direct()) {
        // Each page kept is its own sheet, as it is.
        SheetWidth_ = W;
        SheetHeight_ = H;
        for (const int32_t I : Kept) {
            Sheets_.push_back({Pages_.GetPage(I)->ID() + 1, {{I, 0}}});
            Placements_[static_cast<size_t>(I)].Object = Pages_.GetPage(I)->ID() + 1;
        }
    } else {
        // 2 and 8 pages (and a booklet) turn the sheet; the longer side of
        // the sheet takes the more pages.
        const int N = Options_.PagesPerSheet;
        const bool Turned = N == 2 || N == 8;
        SheetWidth_ = Turned ? H : W;
        SheetHeight_ = Turned ? W : H;
        // For example, 4 pages on a 595 x 842 sheet: Across = 2 and Down = 2, so each cell is
        // 297.5 x 421 and Scale = 0.5.
        const int Long = N == 8 ? 4 : 2, Short = N == 2 ? 1 : 2;
        const int Across = SheetWidth_ >= SheetHeight_ ? Long : Short;
        const int Down = N / Across;
        const double CellW = static_cast<double>(SheetWidth_) / Across;
        const double CellH = static_cast<double>(SheetHeight_) / Down;
        const double Scale = std::min(CellW / W, CellH / H);
        for (int Cell = 0; Cell < N; ++Cell) {
            // With DownColumns the cells fill each column top to bottom before moving right;
            // otherwise they fill each row left to right.
            const int Column = Options_.DownColumns ? Cell / Down : Cell % Across;
            const int Row = Options_.DownColumns ? Cell % Down : Cell / Across;
            TPlacement P;
            P.Scale = Scale;
            P.X = Column * CellW + (CellW - W * Scale) / 2;
            // PDF's origin is at the bottom, so row 0 is the top row. In the 4-page example, cell
            // 1 sits at X = 297.5, Y = 842 - 421 = 421.
            P.Y = SheetHeight_ - (Row + 1) * CellH + (CellH - H * Scale) / 2;
            Cells_.push_back(P);
        }
        std::vector<std::vector<int32_t>> Order; // page index per slot, -1 blank
        const int32_t KeptCount = static_cast<int32_t>(Kept.size());
        auto At = [&](int32_t K) { return K < KeptCount ? Kept[static_cast<size_t>(K)] : -1; };
        if (Options_.Booklet) {
            // The page count is rounded up to a multiple of 4, and At gives -1 (a blank) for
            // positions past the kept pages. For example, 5 pages make Total = 8, and the sides
            // become {blank, p0}, {p1, blank}, {blank, p2}, {p3, p4}.
            const int32_t Total = (KeptCount + 3) / 4 * 4;
            for (int32_t Side = 0; Side < Total / 2; ++Side) {
                const int32_t K = Side / 2;
                if (Side % 2 == 0)
                    Order.push_back({At(Total - 1 - 2 * K), At(2 * K)});
                else
                    Order.push_back({At(2 * K + 1), At(Total - 2 - 2 * K)});
            }
        } else {
            // The last sheet may have fewer slots than cells.
            for (int32_t K = 0; K < KeptCount; K += N) {
                std::vector<int32_t> Slots;
                for (int J = 0; J < N && K + J < KeptCount; ++J)
                    Slots.push_back(At(K + J));
                Order.push_back(std::move(Slots));
            }
        }
        for (const auto& Slots : Order) {
            TSheet Sheet;
            Sheet.Object = TakeNumber();
            for (size_t J = 0; J < Slots.size(); ++J) {
                // A slot's cell is its position on the sheet, which picks both its placement and
                // its opening stream.
                Sheet.Slots.push_back({Slots[J], static_cast<int32_t>(J)});
                if (Slots[J] >= 0) {
                    TPlacement& P = Placements_[static_cast<size_t>(Slots[J])];
                    P = Cells_[J];
                    P.Object = Sheet.Object;
                }
            }
            Sheets_.push_back(std::move(Sheet));
        }
        // The N cell streams get consecutive numbers, since WriteSheets finds them as
        // FirstCellStream_ + Cell.
        FirstCellStream_ = TakeNumber();
        for (int Cell = 1; Cell < N; ++Cell)
            TakeNumber();
        CloseStream_ = TakeNumber();
    }
    // A page left out leads to the next page kept, or to the last one.
    std::vector<bool> IsKept(static_cast<size_t>(Count), false);
    for (const int32_t I : Kept)
        IsKept[static_cast<size_t>(I)] = true;
    // Walking back from the end, each page left out copies the placement of the next kept page.
    // Pages after the last kept page copy that last page's placement.
    const TPlacement* Next = &Placements_[static_cast<size_t>(Kept.back())];
    for (int32_t I = Count - 1; I >= 0; --I) {
        TPlacement& P = Placements_[static_cast<size_t>(I)];
        if (IsKept[static_cast<size_t>(I)]) {
            Next = &P;
            continue;
        }
        P = *Next;
        // Kept = false makes DestinationOf point at the top of the borrowed cell rather than at a
        // position within it.
        P.Kept = false;
    }
}

const TPDFImposition::TPlacement& TPDFImposition::PlacementOf(const TPDFPage& Page) const
{
    // at throws for a page ID that Plan did not see.
    return Placements_[static_cast<size_t>(Index_.at(Page.ID()))];
}

void TPDFImposition::WriteNull(int32_t Number)
{
    // Object numbers are 1-based and the offset table is 0-based.
    ObjTable_->Items[Number - 1] = static_cast<int32_t>(ObjStream_->Position());
    ObjStream_->WriteText(IntToStr(Number) + " 0 obj\nnull\nendobj\n");
}

void TPDFImposition::WriteSheets(std::string_view ParentRef,
                                 const TPDFAnnotationManager* Annotations,
                                 const TPDFProgressProc& Progress)
{
    const int32_t Count = Pages_.Count();
    std::vector<bool> OnSheet(static_cast<size_t>(Count), false);
    // The pages placed in some slot are exactly the pages kept.
    for (const TSheet& Sheet : Sheets_)
        for (const TSlot& Slot : Sheet.Slots)
            if (Slot.Page >= 0)
                OnSheet[static_cast<size_t>(Slot.Page)] = true;
    // Every content is handed over first, so that workers compress the next
    // pages while the earlier ones are written.
    for (int32_t I = 0; I < Count; ++I)
        if (OnSheet[static_cast<size_t>(I)])
            Pages_.GetPage(I)->PrepareContent();
    // The pages' own objects: a page kept is written as ever (one to a
    // sheet) or gives its content to a sheet; a page left out is no object.
    for (int32_t I = 0; I < Count; ++I) {
        CheckCancel();
        TPDFPage& Page = *Pages_.GetPage(I);
        if (!OnSheet[static_cast<size_t>(I)]) {
            // The page object and its content stream (ID + 1 and ID + 2) still take their numbers,
            // so both are written as null.
            WriteNull(Page.ID() + 1);
            WriteNull(Page.ID() + 2);
        } else if (Direct()) {
            Page.WritePage(ParentRef);
            // Skipped for a single page to avoid dividing by zero. With 5 pages, index 2 reports
            // 50.
            if (Progress && Count > 1)
                Progress(0, 100, static_cast<int32_t>(std::lround(I * 100.0 / (Count - 1))), false);
        } else {
            // The page object gives way to the sheet, but its content stream is referenced from
            // the sheet.
            WriteNull(Page.ID() + 1);
            Page.WriteContent();
        }
    }
    if (!Direct()) {
        // Each cell opens with its border, the page's transformation and a
        // clip to the page; one stream closes them all.
        const TPDFPage& First = *Pages_.GetPage(0);
        auto WriteStream = [this](int32_t Number, const std::string& Content) {
            ObjTable_->Items[Number - 1] = static_cast<int32_t>(ObjStream_->Position());
            ObjStream_->WriteText(IntToStr(Number) + " 0 obj\n<< /Length " +
                                  IntToStr(static_cast<int64_t>(Content.size())) + " >>\nstream\n" +
                                  Content + "endstream\nendobj\n");
        };
        for (size_t Cell = 0; Cell < Cells_.size(); ++Cell) {
            const TPlacement& P = Cells_[Cell];
            const std::string Width = Number(First.Width() * P.Scale);
            const std::string Height = Number(First.Height() * P.Scale);
            std::string Content;
            if (Options_.Border)
                Content += "q 0.5 w 0 G " + Number(P.X) + " " + Number(P.Y) + " " + Width + " " +
                           Height + " re S Q\n";
            // The q opened here is left open across the page's content and any overlay; only the
            // close stream's Q ends it. This keeps the cell's transformation and clip from leaking
            // into the next cell.
            Content += "q " + Number(P.Scale) + " 0 0 " + Number(P.Scale) + " " + Number(P.X) + " " +
                       Number(P.Y) + " cm 0 0 " + IntToStr(First.Width()) + " " +
                       IntToStr(First.Height()) + " re W n\n";
            WriteStream(FirstCellStream_ + static_cast<int32_t>(Cell), Content);
        }
        WriteStream(CloseStream_, "Q\n");
        const int32_t Sheets = SheetCount();
        for (int32_t S = 0; S < Sheets; ++S) {
            CheckCancel();
            WriteSheet(Sheets_[static_cast<size_t>(S)], ParentRef, Annotations);
            if (Progress && Sheets > 1)
                Progress(0, 100, static_cast<int32_t>(std::lround(S * 100.0 / (Sheets - 1))), false);
        }
    }
}

void TPDFImposition::WriteSheet(const TSheet& Sheet, std::string_view ParentRef,
                                const TPDFAnnotationManager* Annotations)
{
    std::vector<std::string> Fonts;
    std::string Contents, Annots;
    for (const TSlot& Slot : Sheet.Slots) {
        if (Slot.Page < 0)
            continue; // a blank page of a booklet
        const TPDFPage& Page = *Pages_.GetPage(Slot.Page);
        // Font resources are merged across the sheet's pages without duplicates.
        for (const std::string& Font : Page.FontResources())
            if (std::find(Fonts.begin(), Fonts.end(), Font) == Fonts.end())
                Fonts.push_back(Font);
        // Order matters: the cell's opening stream, then the page content, then the overlay, then
        // the closing stream.
        Contents += " " + IntToStr(FirstCellStream_ + Slot.Cell) + " 0 R " + IntToStr(Page.ID() + 2) +
                    " 0 R";
        if (Page.Overlay_ != 0)
            Contents += " " + IntToStr(Page.Overlay_) + " 0 R";
        Contents += " " + IntToStr(CloseStream_) + " 0 R";
        Annots += AnnotsOf(Annotations, Page);
    }
    std::string Object = "<<\n/Type /Page\n/Parent " + std::string(ParentRef) + "\n/Resources\n<<\n";
    if (!Fonts.empty()) {
        Object += "/Font\n<<";
        for (const std::string& Font : Fonts)
            Object += " " + Font;
        Object += " >>\n/ProcSet [ /PDF /Text ]\n";
    } else {
        Object += "/ProcSet [ /PDF ]\n";
    }
    Object += ">>\n/MediaBox [ 0 0 " + IntToStr(SheetWidth_) + " " + IntToStr(SheetHeight_) + " ]\n";
    if (!Annots.empty())
        Object += "/Annots [" + Annots + " ]\n";
    // The array is empty when every slot on the sheet is blank.
    Object += Contents.empty() ? "/Contents [ ]\n>>\n" : "/Contents [" + Contents + " ]\n>>\n";
    // The offset is recorded before writing, so it points at the object's header.
    ObjTable_->Items[Sheet.Object - 1] = static_cast<int32_t>(ObjStream_->Position());
    ObjStream_->WriteText(IntToStr(Sheet.Object) + " 0 obj\n" + Object + "endobj\n");
}

std::string PDFDestination(const TPDFPage& Page, int32_t ShowPos)
{
    // Without imposition, the destination is the page's own object. ShowPos counts down from the
    // top, so with Height 842 and ShowPos 100 the top is 742; a negative ShowPos gives null, which
    // keeps the current position.
    const TPDFImposition* Imposition = Page.PageManager->Imposition();
    if (!Imposition)
        return IntToStr(Page.ID() + 1) + " 0 R /XYZ null " +
               (ShowPos < 0 ? std::string("null")
                            : IntToStr(static_cast<int64_t>(Page.Height()) - ShowPos)) +
               " null";
    return Imposition->DestinationOf(Page.ID(), static_cast<int64_t>(Page.Height()) - ShowPos,
                                     ShowPos >= 0);
}

std::string TPDFImposition::DestinationOf(int32_t PageId, int64_t Top, bool HasTop) const
{
    const int32_t Index = Index_.at(PageId);
    const TPlacement& P = Placements_[static_cast<size_t>(Index)];
    // A page left out, or a destination without a position, leads to the top of its cell. In the
    // 4-page example, cell 1 with Top 742 maps to 421 + 0.5 * 742 = 792.
    if (!(P.Kept && HasTop))
        Top = Pages_.GetPage(Index)->Height();
    return IntToStr(P.Object) + " 0 R /XYZ null " + IntToStr(std::lround(P.Y + P.Scale * Top)) +
           " null";
}

void PlaceOnSheet(const TPDFPage& Page, int64_t& Left, int64_t& Bottom, int64_t& Right,
                  int64_t& Top)
{
    const TPDFImposition* Imposition = Page.PageManager->Imposition();
    // Without imposition the rectangle stays in page units.
    if (!Imposition)
        return;
    const TPDFImposition::TPlacement& P = Imposition->PlacementOf(Page);
    // Applies the page's scale and offset and rounds to whole units, changing the four edges in
    // place.
    auto X = [&](int64_t V) { return static_cast<int64_t>(std::lround(P.X + P.Scale * V)); };
    auto Y = [&](int64_t V) { return static_cast<int64_t>(std::lround(P.Y + P.Scale * V)); };
    Left = X(Left);
    Right = X(Right);
    Bottom = Y(Bottom);
    Top = Y(Top);
}
