// The preview of the settings window: the first page of a PDF that the
// conversion itself makes from a sample text with the settings on screen,
// drawn by poppler. What the preview shows is what a conversion prints.
#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QTemporaryDir>

#include <vector>

class ProfileFile;

class TPagePreview {
public:
    TPagePreview();

    // Converts the sample text with Settings and draws the first page to fit
    // into Box (device pixels). False when no page could be made: Problem()
    // then says why (a margin too large for the paper, for instance).
    bool Render(const ProfileFile& Settings, const QSize& Box);

    const QImage& Page() const { return Page_; }
    const QString& Problem() const { return Problem_; }
    // The last page made, in points, and drawn again at a resolution (dots
    // per inch) for a closer look; empty and null while there is none.
    const QSizeF& PageSize() const { return Points_; }
    QImage PageAt(double Dpi) const;
    // The left edges of the page's text lines, in points from the left side.
    const std::vector<double>& LineStarts() const { return LineStarts_; }

private:
    bool Convert(const ProfileFile& Settings);
    bool Draw(const QSize& Box);

    QTemporaryDir Folder_;
    QString SamplePath_, PdfPath_;
    QImage Page_;
    QSizeF Points_;
    QString Problem_;
    std::vector<double> LineStarts_;
};
