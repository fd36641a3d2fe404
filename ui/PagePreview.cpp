/*
 * Makes a real page preview by running the conversion itself on a fixed sample text. The
 * constructor writes the sample into a temporary folder; Render converts it with the given
 * settings into a PDF in the same folder, and Draw then renders the first page with poppler.
 * Render first clears the previous page, size, problem text and line starts, so a failure leaves
 * them empty and Problem says why. PageAt reopens the same PDF to draw the page at another
 * resolution, and only after a successful Render.
 */
#include "ui/PagePreview.h"

#include "convert/ConvertFiles.h"
#include "platform/ProfileFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>

#include <poppler-qt6.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

namespace {

// Enough lines of both kinds of text to fill the first page of four
// columns in a small font; every seventh line is long enough to wrap.
QByteArray SampleText()
{
    QByteArray Text;
    const QByteArray Lines[] = {
        "PDF Vellumark - Text Edition",
        "\xe3\x83\x86\xe3\x82\xad\xe3\x82\xb9\xe3\x83\x88\xe3\x83\x95\xe3\x82\xa1\xe3\x82\xa4"
        "\xe3\x83\xab\xe3\x82\x92 PDF \xe3\x81\xab\xe5\xa4\x89\xe6\x8f\x9b\xe3\x81\x97\xe3\x81"
        "\xbe\xe3\x81\x99\xe3\x80\x82",
        "int main(int argc, char** argv)",
        "The quick brown fox jumps over the lazy dog.",
        "\xe3\x81\x84\xe3\x82\x8d\xe3\x81\xaf\xe3\x81\xab\xe3\x81\xbb\xe3\x81\xb8\xe3\x81\xa8",
        "0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz",
    };
    const QByteArray Long = "A line that goes on and on, longer than the column it is printed "
                            "in, to show how the text wraps at the margin or is cut off there.";
    // Makes 480 lines: indexes 6, 13, 20 and so on take the long line, and every other index takes
    // Lines[I % 6], so the six short lines repeat in order.
    for (int I = 0; I < 480; ++I)
        Text += (I % 7 == 6 ? Long : Lines[I % std::size(Lines)]) + "\n";
    return Text;
}

// The preview's PDF, drawn smoothed; null when it cannot be read.
std::unique_ptr<Poppler::Document> LoadPreview(const QString& Path)
{
    // load returns null for a file poppler cannot open, and the render hints are set only on a
    // loaded document.
    std::unique_ptr<Poppler::Document> Document = Poppler::Document::load(Path);
    if (Document) {
        Document->setRenderHint(Poppler::Document::Antialiasing);
        Document->setRenderHint(Poppler::Document::TextAntialiasing);
    }
    return Document;
}

} // namespace

TPagePreview::TPagePreview()
{
    SamplePath_ = Folder_.filePath(QStringLiteral("sample.txt"));
    PdfPath_ = Folder_.filePath(QStringLiteral("preview.pdf"));
    QFile Sample(SamplePath_);
    if (Sample.open(QIODevice::WriteOnly))
        Sample.write(SampleText());
}

bool TPagePreview::Convert(const ProfileFile& Settings)
{
    // No progress window: the preview registers no view.
    TReadOptions Read;
    // The sample is written as UTF-8 bytes, so it is read back as UTF-8.
    Read.Encoding = teUtf8;
    try {
        if (ConvertFiles({QFile::encodeName(SamplePath_).toStdString()},
                         QFile::encodeName(PdfPath_).toStdString(), Settings, Read))
            return true;
        // This message covers the case where ConvertFiles returns false without throwing; an
        // exception's own text is kept instead.
        Problem_ = QCoreApplication::translate("TfrmMain", "プレビューを作成できません。");
    } catch (const std::exception& Error) {
        Problem_ = QString::fromUtf8(Error.what());
    }
    return false;
}

bool TPagePreview::Draw(const QSize& Box)
{
    std::unique_ptr<Poppler::Document> Document = LoadPreview(PdfPath_);
    std::unique_ptr<Poppler::Page> First = Document ? Document->page(0) : nullptr;
    if (!First) {
        Problem_ = QCoreApplication::translate("TfrmMain", "プレビューを作成できません。");
        return false;
    }
    const QSizeF Points = First->pageSizeF();
    Points_ = Points;
    // Page sizes are in points, 72 per inch, so Scale is the factor that fits both sides into Box
    // and 72 x Scale is the resolution. An A4 page of 595 x 842 points in a 300 x 300 box gives
    // min(0.504, 0.356) = 0.356, about 25.6 dpi.
    const double Scale = std::min(Box.width() / Points.width(), Box.height() / Points.height());
    const double Dpi = 72.0 * Scale;
    Page_ = First->renderToImage(Dpi, Dpi);
    // A word starts a line when no word of the same line ends just before
    // it (the gap between two columns is wider than any space).
    const std::vector<std::unique_ptr<Poppler::TextBox>> Words = First->textList();
    for (const auto& Word : Words) {
        const QRectF Box = Word->boundingBox();
        const auto Before = [&](const std::unique_ptr<Poppler::TextBox>& Other) {
            const QRectF O = Other->boundingBox();
            // The other word counts as on the same line when the two centres lie within half this
            // word's height of each other. It counts as just before when it ends no more than 0.5
            // points past this word's left edge and less than 9 points before it.
            return std::abs(O.center().y() - Box.center().y()) < Box.height() / 2 &&
                   O.right() <= Box.left() + 0.5 && O.right() > Box.left() - 9;
        };
        if (std::none_of(Words.begin(), Words.end(), Before))
            LineStarts_.push_back(Box.left());
    }
    return !Page_.isNull();
}

bool TPagePreview::Render(const ProfileFile& Settings, const QSize& Box)
{
    // Cleared first so that a failed conversion leaves no old page behind; Draw runs only when
    // Convert has succeeded.
    Page_ = QImage();
    Points_ = QSizeF();
    Problem_.clear();
    LineStarts_.clear();
    return Convert(Settings) && Draw(Box);
}

QImage TPagePreview::PageAt(double Dpi) const
{
    // A null page means the last Render failed, so there is no page to draw again.
    if (Page_.isNull())
        return QImage();
    std::unique_ptr<Poppler::Document> Document = LoadPreview(PdfPath_);
    std::unique_ptr<Poppler::Page> First = Document ? Document->page(0) : nullptr;
    return !First ? QImage() : First->renderToImage(Dpi, Dpi);
}
