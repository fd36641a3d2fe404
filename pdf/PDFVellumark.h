// The document: owns the object stream, the object table, pages, fonts,
// outlines, information and viewer preferences, and writes the PDF file.
#pragma once

#include "pdf/PDF_Annotation.h"
#include "pdf/PDF_Imposition.h"
#include "pdf/PDF_OutLines.h"
#include "platform/OutputFile.h"

#include <memory>

enum TPDFPageMode : uint8_t { pmDefault, pmUseOutlines, pmUseThumbs, pmFullScreen };
enum TPDFPageLayout : uint8_t { plDefault, plSinglePage, plOneColumn, plTwoColumnLeft };
enum TPDFOpenAction : uint8_t { oaDefault, oaRealShow, oaFullShow, oaFitShow };
// How the printer is to print the sheets (a PDF 1.7 preference).
enum TPDFDuplex : uint8_t { dxDefault, dxSimplex, dxLongEdge, dxShortEdge };

// Document information: five short ANSI texts.
class TPDFInfo : public TPersistent {
public:
    void SetInfo(std::string_view SoftWare, std::string_view Author, std::string_view Title,
                 std::string_view Subject, std::string_view Keywords);
    const std::string& SoftWare() const { return SoftWare_; }
    const std::string& Author() const { return Author_; }
    const std::string& Title() const { return Title_; }
    const std::string& Subject() const { return Subject_; }
    const std::string& Keywords() const { return Keywords_; }
    void SetSoftWare(std::string_view v) { SoftWare_ = ShortText(v); }
    void SetAuthor(std::string_view v) { Author_ = ShortText(v); }
    void SetTitle(std::string_view v) { Title_ = ShortText(v); }
    void SetSubject(std::string_view v) { Subject_ = ShortText(v); }
    void SetKeywords(std::string_view v) { Keywords_ = ShortText(v); }

private:
    std::string SoftWare_, Author_, Title_, Subject_, Keywords_;
};

class TPDFViewerPreferences : public TPersistent {
public:
    void SetPreferences(bool HideToolbar, bool HideMenubar, bool HideWindowUI, bool FitWindow,
                        bool CenterWindow, bool BindingRight);
    bool HideToolbar = false;
    bool HideMenubar = false;
    bool HideWindowUI = false;
    bool FitWindow = false;
    bool CenterWindow = false;
    bool BindingRight = false;
    // For the print dialog; either one makes the file PDF 1.7.
    TPDFDuplex Duplex = dxDefault;
    int32_t NumCopies = 1;
    bool NeedsVersion17() const { return Duplex != dxDefault || NumCopies > 1; }
};

class TPDFVellumark : public TPersistent {
public:
    // The object stream lives in an unnamed temporary file in TempFolder (in
    // the scratch folder when it cannot go there), or in memory when
    // TempFolder is empty. Nothing of it can be seen, touched or left behind.
    explicit TPDFVellumark(const std::string& TempFolder = {});
    ~TPDFVellumark() override;
    TPDFVellumark(const TPDFVellumark&) = delete;
    TPDFVellumark& operator=(const TPDFVellumark&) = delete;

    // Releases everything, the temporary file included. The document is
    // unusable afterwards.
    void Close();

    // Writes the finished file. The target is replaced only when the whole
    // file has been written; on any failure or cancel it is left as it was
    // (see TOutputFile).
    void SaveToFile(const std::string& FileName, const TPDFProgressProc& Progress = {});
    // The same into an output that the caller opened beforehand (so that a
    // name that cannot be written fails before any work), or onto a
    // descriptor.
    void SaveToFile(TOutputFile& Output, const TPDFProgressProc& Progress = {});

    TPDFInfo& Info() { return *Info_; }
    TPDFViewerPreferences& ViewerPreferences() { return *ViewerPreferences_; }
    TPDFFontManager& Font() { return *Font_; }
    TPDFPageManager& Page() { return *Page_; }
    TPDFOutLineManager& OutLine() { return *OutLine_; }
    TPDFAnnotationManager& Annotation() { return *Annotation_; }
    // Places the pages on sheets when the document is saved (page ranges,
    // N-up, booklet); without it every page is a sheet.
    void SetImposition(const TPDFImpositionOptions& Options);

    TPDFPageLayout PageLayout = plOneColumn;
    TPDFPageMode PageMode = pmDefault;
    TPDFOpenAction OpenAction = oaDefault;

private:
    void WriteDocument(TStream& Output, const TPDFProgressProc& Progress);
    void WriteCatalog(TStream& Output, int32_t N, int32_t OutlineNumber);
    void WritePagesTree(TStream& Output, int32_t N);
    void WriteInfo(TStream& Output, int32_t N);
    void WriteXRef(TStream& Output, int32_t N);
    void ReleaseAll();

    std::unique_ptr<TStream> ObjStream;
    std::unique_ptr<TPDFInfo> Info_;
    std::unique_ptr<TPDFFontManager> Font_;
    std::unique_ptr<TPDFPageManager> Page_;
    std::unique_ptr<TPDFObjMemManager> ObjTable;
    std::unique_ptr<TPDFOutLineManager> OutLine_;
    std::unique_ptr<TPDFAnnotationManager> Annotation_;
    std::unique_ptr<TPDFViewerPreferences> ViewerPreferences_;
    std::unique_ptr<TPDFImposition> Imposition_;
};
