/*
 * Assembles a PDF document from its managers and writes it out. The constructor opens the object
 * stream (a temporary file or memory), writes the header and creates the object table and the
 * font, page, outline and annotation managers, which all write into that stream and number their
 * objects through that table. Saving checks the target, appends fonts, outlines, annotations and
 * pages or imposed sheets to the object stream, copies the whole stream to the output and follows
 * it with the catalog, page tree, information and cross-reference table. ReleaseAll tears the
 * parts down in one order shared by the destructor, Close and a failed constructor.
 */
#include "pdf/PDFVellumark.h"
#include "platform/Messages.h"

#include "platform/Clock.h"
#include "platform/FileSystem.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>

namespace {

// Bytes of a long object or table gathered before they are written.
constexpr size_t kWritePiece = 64 << 10;

// The document's local date and time as yyyymmddhhmmss.
std::string PDFDateNow()
{
    // std::tm counts years from 1900 and months from 0, hence the +1900 and +1; the result is 14
    // digits with no time zone.
    const std::tm t = DocumentLocalTime();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return buf;
}

// A save refuses a target that is read-only or held by another process, in
// the words of the cause.
void CheckSaveTarget(const std::string& FileName)
{
    // CheckOutputWritable reports any refusal by throwing; the handler only decides which cause is
    // shown.
    try {
        CheckOutputWritable(FileName);
    } catch (const Exception&) {
        // Only a lock means "in use": a read-only file is told as such.
        if (IsReadOnlyFile(FileName))
            throw;
        // Any refusal of a file that is not read-only is replaced by the in-use message.
        throw Exception(Tr("このファイルは使用中です。別名で保存してください。"));
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Information and viewer preferences

void TPDFInfo::SetInfo(std::string_view SoftWare, std::string_view Author, std::string_view Title,
                       std::string_view Subject, std::string_view Keywords)
{
    // Each setter passes its text through ShortText.
    SetSoftWare(SoftWare);
    SetAuthor(Author);
    SetTitle(Title);
    SetSubject(Subject);
    SetKeywords(Keywords);
}

void TPDFViewerPreferences::SetPreferences(bool HideToolbar_, bool HideMenubar_,
                                           bool HideWindowUI_, bool FitWindow_,
                                           bool CenterWindow_, bool BindingRight_)
{
    HideToolbar = HideToolbar_;
    HideMenubar = HideMenubar_;
    HideWindowUI = HideWindowUI_;
    FitWindow = FitWindow_;
    CenterWindow = CenterWindow_;
    BindingRight = BindingRight_;
}

// ---------------------------------------------------------------------------
// Document

TPDFVellumark::TPDFVellumark(const std::string& TempFolder)
{
    // An empty folder keeps the object stream in memory; otherwise it goes to a temporary file in
    // that folder.
    if (TempFolder.empty())
        ObjStream = std::make_unique<TMemoryStream>();
    else
        ObjStream = TFileStream::CreateTemporary(TempFolder);
    // The destructor never runs for a constructor that throws, so the handler releases what was
    // built so far, in the same order, and rethrows.
    try {
        // The header is the object stream's first bytes; WriteDocument may later overwrite it in
        // place with another header of the same nine bytes.
        ObjStream->WriteText("%PDF-1.3\n");
        ObjTable = std::make_unique<TPDFObjMemManager>(10000, 1000);
        Info_ = std::make_unique<TPDFInfo>();
        ViewerPreferences_ = std::make_unique<TPDFViewerPreferences>();
        // All managers share the one object stream and table, so their objects interleave in the
        // order they are written.
        Font_ = std::make_unique<TPDFFontManager>(ObjStream.get(), ObjTable.get());
        // Finished page contents wait beside the object stream: in an unnamed
        // file in the same folder, or in memory with the object stream.
        std::unique_ptr<TBlockStore> store;
        if (!TempFolder.empty())
            store = TBlockStore::CreateFile(TempFolder);
        Page_ = std::make_unique<TPDFPageManager>(ObjStream.get(), ObjTable.get(),
                                                  std::move(store));
        OutLine_ = std::make_unique<TPDFOutLineManager>(ObjStream.get(), ObjTable.get());
        Annotation_ = std::make_unique<TPDFAnnotationManager>(ObjStream.get(), ObjTable.get());
        // The page manager keeps a pointer to the annotation manager, so ReleaseAll drops the
        // annotation manager only after the page manager.
        Page_->SetAnnotations(Annotation_.get());
    } catch (...) {
        ReleaseAll();
        throw;
    }
}

TPDFVellumark::~TPDFVellumark()
{
    ReleaseAll();
}

void TPDFVellumark::SetImposition(const TPDFImpositionOptions& Options)
{
    // Replaces any earlier imposition; the page and outline managers are then pointed at the new
    // one.
    Imposition_ = std::make_unique<TPDFImposition>(*Page_, ObjStream.get(), ObjTable.get(), Options);
    Page_->SetImposition(Imposition_.get());
    OutLine_->SetImposition(Imposition_.get());
}

void TPDFVellumark::ReleaseAll()
{
    // Detaching the imposition first leaves the page and outline managers no pointer to it once it
    // is gone.
    if (Page_)
        Page_->SetImposition(nullptr);
    if (OutLine_)
        OutLine_->SetImposition(nullptr);
    Imposition_.reset();
    ViewerPreferences_.reset();
    Info_.reset();
    Font_.reset();
    Page_.reset();
    OutLine_.reset();
    Annotation_.reset();
    // The stream and table go last because every manager keeps raw pointers to them; the default
    // member order would destroy the table before the page and font managers.
    ObjStream.reset();
    ObjTable.reset();
}

void TPDFVellumark::Close()
{
    ReleaseAll();
}

void TPDFVellumark::SaveToFile(const std::string& FileName, const TPDFProgressProc& Progress)
{
    // Checked before the output is opened, so that its messages come first.
    CheckSaveTarget(FileName);
    // TOutputFile replaces the target only at Commit, so an exception from WriteDocument never
    // reaches Commit.
    TOutputFile Output(FileName);
    WriteDocument(Output.Stream(), Progress);
    Output.Commit();
}

void TPDFVellumark::SaveToFile(TOutputFile& Output, const TPDFProgressProc& Progress)
{
    // A descriptor has no name to check.
    if (!Output.IsDescriptor())
        CheckSaveTarget(Output.Target());
    WriteDocument(Output.Stream(), Progress);
    Output.Commit();
}

void TPDFVellumark::WriteDocument(TStream& Output, const TPDFProgressProc& Progress)
{
    // Objects written during the save take numbers from here on; the count is put back to this
    // value at the end.
    const int32_t startCount = ObjTable->Count;
    if (Page_->Count() == 0)
        throw EInvalidOperation(Tr("ページが作成されていません。"));

    // Outline, pages and contents are appended to the object stream.
    ObjStream->SetPosition(ObjStream->Size());
    // Appending at the stream's end keeps every object written while the pages were built.
    Font_->WriteEmbeddedFonts();
    if (Imposition_)
        Imposition_->Plan();
    // The outline object's number, or -1 when there is none, which WriteCatalog tests.
    const int32_t outlines = OutLine_->WriteOutlines();
    // Annotations go before the pages, which take their /Annots lines from the numbers
    // WriteAnnotations records.
    Annotation_->WriteAnnotations();
    // The reference every page or sheet gets to its parent, the page tree.
    const std::string parentRef = IntToStr(ObjTable->Count + 2) + " 0 R";
    if (Imposition_)
        Imposition_->WriteSheets(parentRef, Annotation_.get(), Progress);
    else
        Page_->WritePages(parentRef, Progress);
    // N anchors the three objects written after the stream: catalog N+1, page tree N+2,
    // information N+3, as the catalog and trailer refer to them.
    const int32_t N = ObjTable->Count;
    // Cross-reference offsets are kept and printed as 32-bit values, so a stream larger than
    // INT32_MAX cannot be addressed.
    if (ObjStream->Size() > INT32_MAX)
        throw EInOutError(Tr("PDF ファイルが大きすぎます。"));

    // The object stream, header included, starts the file; the printer's
    // preferences need PDF 1.7.
    ObjStream->SetPosition(0);
    // The new header is as long as the old one, so no object offset moves.
    if (ViewerPreferences_->NeedsVersion17()) {
        ObjStream->WriteText("%PDF-1.7\n");
        ObjStream->SetPosition(0);
    }
    // The stream is copied from position 0, header included.
    Output.CopyFrom(*ObjStream, ObjStream->Size());

    WriteCatalog(Output, N, outlines);
    WritePagesTree(Output, N);
    WriteInfo(Output, N);
    WriteXRef(Output, N);
    if (Progress)
        Progress(0, 100, 100, true);
    // Count returns to where it stood before this save.
    ObjTable->Count = startCount;
}

void TPDFVellumark::WriteCatalog(TStream& Output, int32_t N, int32_t OutlineNumber)
{
    // /Pages names N+2, the page tree that WritePagesTree writes right after this object.
    std::string body = "<<\n/Type /Catalog\n/Pages " + IntToStr(N + 2) + " 0 R\n";
    if (OutlineNumber != -1)
        body += "/Outlines " + IntToStr(OutlineNumber) + " 0 R\n";

    switch (PageMode) {
    case pmUseOutlines: body += "/PageMode /UseOutlines\n"; break;
    case pmUseThumbs: body += "/PageMode /UseThumbs\n"; break;
    case pmFullScreen: body += "/PageMode /FullScreen\n"; break;
    default: break;
    }
    switch (PageLayout) {
    case plSinglePage: body += "/PageLayout /SinglePage\n"; break;
    case plOneColumn: body += "/PageLayout /OneColumn\n"; break;
    case plTwoColumnLeft: body += "/PageLayout /TwoColumnLeft\n"; break;
    default: break;
    }

    const TPDFViewerPreferences& vp = *ViewerPreferences_;
    // The dictionary appears only when some preference differs from its default; Duplex and
    // NumCopies count through NeedsVersion17.
    if (vp.HideToolbar || vp.HideMenubar || vp.HideWindowUI || vp.FitWindow || vp.CenterWindow
        || vp.BindingRight || vp.NeedsVersion17()) {
        body += "/ViewerPreferences <<";
        if (vp.HideToolbar) body += " /HideToolbar true";
        if (vp.HideMenubar) body += " /HideMenubar true";
        if (vp.HideWindowUI) body += " /HideWindowUI true";
        if (vp.FitWindow) body += " /FitWindow true";
        if (vp.CenterWindow) body += " /CenterWindow true";
        if (vp.BindingRight) body += " /Direction /R2L";
        switch (vp.Duplex) {
        case dxSimplex: body += " /Duplex /Simplex"; break;
        case dxLongEdge: body += " /Duplex /DuplexFlipLongEdge"; break;
        case dxShortEdge: body += " /Duplex /DuplexFlipShortEdge"; break;
        default: break;
        }
        // One copy is the default and is left out.
        if (vp.NumCopies > 1) body += " /NumCopies " + IntToStr(vp.NumCopies);
        body += " >>\n";
    }

    // The first visible page: sheet 0 when imposed, else page 0, whose object number is its ID
    // plus one.
    const std::string firstPage =
        Imposition_ ? IntToStr(Imposition_->SheetObject(0)) : IntToStr(Page_->GetPage(0)->ID() + 1);
    switch (OpenAction) {
    // /XYZ null null 1 keeps the position at zoom 1; /Fit shows the whole page and /FitH null fits
    // its width.
    case oaRealShow: body += "/OpenAction [" + firstPage + " 0 R /XYZ null null 1 ]\n"; break;
    case oaFullShow: body += "/OpenAction [" + firstPage + " 0 R /Fit]\n"; break;
    case oaFitShow: body += "/OpenAction [" + firstPage + " 0 R /FitH null]\n"; break;
    default: break;
    }
    body += ">>\n";
    WritePDFObject(Output, *ObjTable, body);
}

void TPDFVellumark::WritePagesTree(TStream& Output, int32_t N)
{
    (void)N;
    // A long list of kids goes out piece by piece.
    WritePDFObject(Output, *ObjTable, [this](TStream& Out) {
        std::string body = "<<\n/Type /Pages\n/Kids [";
        // With an imposition the kids are the sheets, not the pages.
        const int32_t count = Imposition_ ? Imposition_->SheetCount() : Page_->Count();
        for (int32_t i = 0; i < count; ++i) {
            body += ' ';
            body += IntToStr(Imposition_ ? Imposition_->SheetObject(i) : Page_->GetPage(i)->ID() + 1);
            body += " 0 R";
            // Once 65536 bytes of references have gathered they are written out, so the string
            // does not grow with the page count.
            if (body.size() >= kWritePiece) {
                Out.WriteText(body);
                body.clear();
            }
        }
        body += " ]\n/Count " + IntToStr(count) + "\n>>\n";
        Out.WriteText(body);
    });
}

void TPDFVellumark::WriteInfo(TStream& Output, int32_t N)
{
    (void)N;
    std::string body = "<<\n/Producer " + EncodeTextString("TPDFVellumark v0.60") + "\n";
    body += "/CreationDate (D:" + PDFDateNow() + ")\n";
    body += "/ModDate (D:" + PDFDateNow() + ")\n";
    const std::pair<const char*, const std::string*> entries[] = {
        {"/Creator ", &Info_->SoftWare()}, {"/Author ", &Info_->Author()},
        {"/Title ", &Info_->Title()},      {"/Subject ", &Info_->Subject()},
        {"/Keywords ", &Info_->Keywords()},
    };
    // Empty texts are left out of the dictionary.
    for (const auto& [key, text] : entries)
        if (!text->empty())
            body += key + EncodeTextString(*text) + "\n";
    body += ">>\n";
    WritePDFObject(Output, *ObjTable, body);
}

void TPDFVellumark::WriteXRef(TStream& Output, int32_t N)
{
    const int32_t count = ObjTable->Count;
    const int64_t xrefPos = Output.Position();
    if (xrefPos > INT32_MAX)
        throw EInOutError(Tr("PDF ファイルが大きすぎます。"));
    // The xref section's position is stored in the table's slot after the last object.
    ObjTable->Items[count] = static_cast<int32_t>(xrefPos);

    // A long table goes out piece by piece.
    std::string text = "xref\n0 " + IntToStr(count + 1) + "\n0000000000 65535 f \n";
    // Object 0 is the free head entry, so the section counts count + 1 entries; line has room for
    // 20 bytes plus the terminating null.
    char line[21];
    for (int32_t i = 0; i < count; ++i) {
        // Each entry is exactly 20 bytes: ten offset digits, a space, five generation digits, a
        // space, n, a space and a newline.
        std::snprintf(line, sizeof line, "%010d 00000 n \n", ObjTable->Items[i]);
        text.append(line, 20);
        if (text.size() >= kWritePiece) {
            Output.WriteText(text);
            text.clear();
        }
    }
    // The trailer points to the information (N+3) and catalog (N+1) objects, and startxref gives
    // the xref section's offset.
    text += "trailer\n<<\n/Size " + IntToStr(count + 1) + "\n/Info " + IntToStr(N + 3)
            + " 0 R\n/Root " + IntToStr(N + 1) + " 0 R\n>>\nstartxref\n" + IntToStr(xrefPos)
            + "\n%%EOF\n";
    Output.WriteText(text);
}
