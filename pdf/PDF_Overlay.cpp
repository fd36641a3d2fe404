/*
 * Writes the overlay drawn on a page's canvas as a stream object appended to the object stream,
 * then records its number on the page so that WritePage lists it in /Contents after the page's own
 * stream.
 */
#include "pdf/PDF_Overlay.h"

TPDFOverlay::TPDFOverlay(TPDFPage& Page) : Page_(Page), Canvas_(Page.Width(), Page.Height())
{
}

void TPDFOverlay::Write()
{
    // Overlay_ is 0 until an overlay is written, so a second Write on the same page throws.
    if (Page_.Overlay_ != 0)
        throw EInvalidOperation("このオブジェクトは既に追加されています。");
    TPDFPageManager& Manager = *Page_.PageManager;
    const std::string& Content = Canvas_.Content();
    const bool Compressed = Manager.CompressType != pdfNone;
    TMemoryStream Packed;
    if (Compressed)
        CompressStream(Content, Packed, Manager.CompressType);
    const std::string_view Data = Compressed ? Packed.View() : std::string_view(Content);

    TStream& Stream = *Manager.ObjStream;
    // The object is appended at the end, so whatever was written before stays untouched.
    Stream.SetPosition(Stream.Size());
    // This is read before WritePDFObject takes the number, so it is the overlay's object number.
    const int32_t Number = Manager.ObjTable->Count + 1;
    // The same stream layout as a page's own content.
    WritePDFObject(Stream, *Manager.ObjTable, [&](TStream& Out) {
        std::string Head = "<< /Length " + IntToStr(static_cast<int64_t>(Data.size()));
        Head += Compressed ? " /Filter /FlateDecode >>\nstream\n" : " >>\nstream\n";
        Out.WriteText(Head);
        Out.Write(Data.data(), Data.size());
        // Only the compressed form gets a newline before endstream. /Length counts the data alone.
        Out.WriteText(Compressed ? "\nendstream\n" : "endstream\n");
    });
    Page_.Overlay_ = Number;
}
