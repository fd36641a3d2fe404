// The pictures of the settings window, drawn: pages, paper, flags and the buttons' glyphs.
#include "ui/SettingsWindowPictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace {

QPixmap Transparent(int Width, int Height)
{
    // A new QPixmap's pixels are undefined, so it is cleared to transparent and only what is drawn
    // afterwards shows.
    QPixmap Pixmap(Width, Height);
    Pixmap.fill(Qt::transparent);
    return Pixmap;
}

// A sheet of paper with a folded corner and a few text lines.
void DrawSheet(QPainter& P, const QRect& R, int Fold, int Lines)
{
    // The outline cuts the top-right corner diagonally by Fold pixels, and the grey triangle drawn
    // next fills that cut as the folded flap.
    QPainterPath Outline;
    Outline.moveTo(R.left(), R.top());
    Outline.lineTo(R.right() - Fold, R.top());
    Outline.lineTo(R.right(), R.top() + Fold);
    Outline.lineTo(R.right(), R.bottom());
    Outline.lineTo(R.left(), R.bottom());
    Outline.closeSubpath();
    P.setPen(QPen(QColor(64, 64, 64), 1));
    P.setBrush(Qt::white);
    P.drawPath(Outline);
    P.setBrush(QColor(208, 208, 208));
    QPainterPath Corner;
    Corner.moveTo(R.right() - Fold, R.top());
    Corner.lineTo(R.right() - Fold, R.top() + Fold);
    Corner.lineTo(R.right(), R.top() + Fold);
    Corner.closeSubpath();
    P.drawPath(Corner);
    P.setPen(QPen(QColor(96, 128, 192), 1));
    // The lines are spread evenly below the fold, leaving 3 pixels at the bottom. For the portrait
    // page, (27 - 6 - 3) / 6 gives a step of 3, so lines fall at y 11, 14, 17, 20 and 23. With no
    // lines the loop draws nothing.
    const int Step = Lines > 0 ? (R.height() - Fold - 3) / (Lines + 1) : 0;
    for (int I = 1; I <= Lines; ++I) {
        const int Y = R.top() + Fold + I * Step;
        P.drawLine(R.left() + 3, Y, R.right() - 3, Y);
    }
}

QPixmap LetterGlyph(const QString& Letter, bool Bold, bool Italic, const QColor& Ink)
{
    QPixmap Pixmap = Transparent(16, 16);
    QPainter Painter(&Pixmap);
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.setRenderHint(QPainter::TextAntialiasing);
    QFont Font(QStringLiteral("Times New Roman"));
    Font.setPixelSize(14);
    Font.setBold(Bold);
    Font.setItalic(Italic);
    Painter.setFont(Font);
    Painter.setPen(Ink);
    Painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, Letter);
    return Pixmap;
}

} // namespace

QPixmap PortraitPagePicture()
{
    QPixmap Pixmap = Transparent(32, 32);
    QPainter Painter(&Pixmap);
    DrawSheet(Painter, QRect(6, 2, 20, 27), 6, 5);
    return Pixmap;
}

QPixmap LandscapePagePicture()
{
    QPixmap Pixmap = Transparent(32, 32);
    QPainter Painter(&Pixmap);
    // Integer division rounds the step down: (20 - 6 - 3) / 4 is 2, which puts the three lines at
    // y 14, 16 and 18.
    DrawSheet(Painter, QRect(2, 6, 27, 20), 6, 3);
    return Pixmap;
}

QPixmap PaperSheetPicture()
{
    QPixmap Pixmap = Transparent(16, 16);
    QPainter Painter(&Pixmap);
    DrawSheet(Painter, QRect(2, 1, 11, 13), 4, 2);
    return Pixmap;
}

QPixmap JapaneseFlagPicture()
{
    QPixmap Pixmap(16, 11);
    Pixmap.fill(Qt::white);
    QPainter Painter(&Pixmap);
    Painter.setRenderHint(QPainter::Antialiasing);
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(QColor(188, 0, 45));
    Painter.drawEllipse(QPointF(8.0, 5.5), 3.3, 3.3);
    // The border is drawn without antialiasing so its 1-pixel pen lands on whole pixels. A
    // rectangle of 15 by 10 then outlines all 16 by 11 pixels.
    Painter.setRenderHint(QPainter::Antialiasing, false);
    Painter.setPen(QColor(128, 128, 128));
    Painter.setBrush(Qt::NoBrush);
    Painter.drawRect(0, 0, 15, 10);
    return Pixmap;
}

QPixmap UnitedStatesFlagPicture()
{
    QPixmap Pixmap(16, 11);
    Pixmap.fill(Qt::white);
    QPainter Painter(&Pixmap);
    // Red rows at y 0, 2, 4, 6, 8 and 10 leave the odd rows white, and the blue canton drawn next
    // covers the top-left 7 by 6 pixels of them.
    for (int Y = 0; Y < 11; Y += 2)
        Painter.fillRect(0, Y, 16, 1, QColor(178, 34, 52));
    Painter.fillRect(0, 0, 7, 6, QColor(60, 59, 110));
    Painter.setPen(Qt::white);
    // Nine white dots, at x and y of 1, 3 and 5, stand inside the canton.
    for (int Y = 1; Y < 6; Y += 2)
        for (int X = 1; X < 7; X += 2)
            Painter.drawPoint(X, Y);
    return Pixmap;
}

QPixmap BoldGlyph(const QColor& Ink)
{
    return LetterGlyph(QStringLiteral("B"), true, false, Ink);
}

QPixmap ItalicGlyph(const QColor& Ink)
{
    return LetterGlyph(QStringLiteral("I"), false, true, Ink);
}

QPixmap ReadmeGlyph()
{
    QPixmap Pixmap = Transparent(16, 16);
    QPainter Painter(&Pixmap);
    // With no text lines, the question mark sits on a blank sheet.
    DrawSheet(Painter, QRect(2, 1, 11, 14), 4, 0);
    QFont Font(QStringLiteral("Arial"));
    Font.setPixelSize(10);
    Font.setBold(true);
    Painter.setFont(Font);
    Painter.setPen(QColor(0, 64, 160));
    Painter.drawText(QRect(2, 3, 12, 12), Qt::AlignCenter, QStringLiteral("?"));
    return Pixmap;
}

QPixmap WebPageGlyph()
{
    QPixmap Pixmap = Transparent(24, 24);
    QPainter Painter(&Pixmap);
    Painter.setRenderHint(QPainter::Antialiasing);
    const QRectF Globe(2.5, 2.5, 19, 19);
    Painter.setPen(QPen(QColor(0, 80, 160), 1.2));
    Painter.setBrush(QColor(200, 225, 250));
    Painter.drawEllipse(Globe);
    Painter.setBrush(Qt::NoBrush);
    // A narrower ellipse centred on x 12 (7.5 + 9 / 2) and three straight lines draw the globe's
    // meridians and latitudes.
    Painter.drawEllipse(QRectF(7.5, 2.5, 9, 19));
    Painter.drawLine(QPointF(12, 2.5), QPointF(12, 21.5));
    Painter.drawLine(QPointF(2.5, 12), QPointF(21.5, 12));
    Painter.drawLine(QPointF(4.5, 7), QPointF(19.5, 7));
    Painter.drawLine(QPointF(4.5, 17), QPointF(19.5, 17));
    return Pixmap;
}
