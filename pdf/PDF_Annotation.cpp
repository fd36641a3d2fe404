/*
 * Collects link annotations and, at save time, writes one Link object per link into the object
 * stream. For each page it records the object numbers of its links, so that the page's dictionary
 * can list them through AnnotsEntry.
 */
#include "pdf/PDF_Annotation.h"

#include "pdf/PDF_Imposition.h"

TPDFAnnotationManager::TPDFAnnotationManager(TStream* ObjStream_, TPDFObjMemManager* ObjTable_)
    : ObjStream(ObjStream_), ObjTable(ObjTable_)
{
}

void TPDFAnnotationManager::AddLink(TPDFPage* Page, const TPDFRect& Rect, TPDFPage* Target,
                                    int32_t ShowPos)
{
    // A link needs both pages; a null one is refused.
    if (!Page || !Target)
        throw EInvalidPointer("オブジェクトハンドルが不正です。");
    Links_.push_back({Page, Rect, Target, ShowPos});
}

void TPDFAnnotationManager::WriteAnnotations()
{
    // Cleared first so that each save holds only the numbers written this time.
    Numbers_.clear();
    for (const TPDFLink& Link : Links_) {
        // The rectangle in the page's own coordinates: from the bottom-left.
        const int64_t Height = Link.Page->Height();
        int64_t Left = Link.Rect.X, Right = Left + Link.Rect.Width;
        // Flipped to PDF's bottom-up space: on a page 842 high, Y 100 and height 20 give Top 742
        // and Bottom 722.
        int64_t Top = Height - Link.Rect.Y, Bottom = Top - Link.Rect.Height;
        PlaceOnSheet(*Link.Page, Left, Bottom, Right, Top);
        const std::string Dest = PDFDestination(*Link.Target, Link.ShowPos) + " ]";
        // Count + 1 is the number the object written next receives.
        Numbers_[Link.Page->ID()].push_back(ObjTable->Count + 1);
        WritePDFObject(*ObjStream, *ObjTable,
                       "<<\n/Type /Annot\n/Subtype /Link\n/Rect [ " + IntToStr(Left) + " " +
                           IntToStr(Bottom) + " " + IntToStr(Right) + " " + IntToStr(Top) +
                           " ]\n/Border [ 0 0 0 ]\n/Dest [ " + Dest + "\n>>\n");
    }
}

std::string TPDFAnnotationManager::AnnotsEntry(const TPDFPage& Page) const
{
    const auto Found = Numbers_.find(Page.ID());
    if (Found == Numbers_.end())
        return {};
    std::string Entry = "/Annots [";
    for (const int32_t Number : Found->second)
        Entry += " " + IntToStr(Number) + " 0 R";
    return Entry + " ]\n";
}
