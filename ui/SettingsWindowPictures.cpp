#include "ui/SettingsWindowPictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace {

QPixmap Transparent(int Width, int Height)
{
    QPixmap pixmap(Width, Height);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A sheet of paper with a folded corner and a few text lines.
void DrawSheet(QPainter& P, const QRect& R, int Fold, int Lines)
{
    QPainterPath outline;
    outline.moveTo(R.left(), R.top());
    outline.lineTo(R.right() - Fold, R.top());
    outline.lineTo(R.right(), R.top() + Fold);
    outline.lineTo(R.right(), R.bottom());
    outline.lineTo(R.left(), R.bottom());
    outline.closeSubpath();
    P.setPen(QPen(QColor(64, 64, 64), 1));
    P.setBrush(Qt::white);
    P.drawPath(outline);
    P.setBrush(QColor(208, 208, 208));
    QPainterPath fold;
    fold.moveTo(R.right() - Fold, R.top());
    fold.lineTo(R.right() - Fold, R.top() + Fold);
    fold.lineTo(R.right(), R.top() + Fold);
    fold.closeSubpath();
    P.drawPath(fold);
    P.setPen(QPen(QColor(96, 128, 192), 1));
    const int step = Lines > 0 ? (R.height() - Fold - 3) / (Lines + 1) : 0;
    for (int i = 1; i <= Lines; ++i) {
        const int y = R.top() + Fold + i * step;
        P.drawLine(R.left() + 3, y, R.right() - 3, y);
    }
}

QPixmap LetterGlyph(const QString& Letter, bool Bold, bool Italic, const QColor& Ink)
{
    QPixmap pixmap = Transparent(16, 16);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(14);
    font.setBold(Bold);
    font.setItalic(Italic);
    p.setFont(font);
    p.setPen(Ink);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, Letter);
    return pixmap;
}

} // namespace

QPixmap PortraitPagePicture()
{
    QPixmap pixmap = Transparent(32, 32);
    QPainter p(&pixmap);
    DrawSheet(p, QRect(6, 2, 20, 27), 6, 5);
    return pixmap;
}

QPixmap LandscapePagePicture()
{
    QPixmap pixmap = Transparent(32, 32);
    QPainter p(&pixmap);
    DrawSheet(p, QRect(2, 6, 27, 20), 6, 3);
    return pixmap;
}

QPixmap PaperSheetPicture()
{
    QPixmap pixmap = Transparent(16, 16);
    QPainter p(&pixmap);
    DrawSheet(p, QRect(2, 1, 11, 13), 4, 2);
    return pixmap;
}

QPixmap JapaneseFlagPicture()
{
    QPixmap pixmap(16, 11);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(188, 0, 45));
    p.drawEllipse(QPointF(8.0, 5.5), 3.3, 3.3);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(128, 128, 128));
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, 15, 10);
    return pixmap;
}

QPixmap UnitedStatesFlagPicture()
{
    QPixmap pixmap(16, 11);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    for (int y = 0; y < 11; y += 2)
        p.fillRect(0, y, 16, 1, QColor(178, 34, 52));
    p.fillRect(0, 0, 7, 6, QColor(60, 59, 110));
    p.setPen(Qt::white);
    for (int y = 1; y < 6; y += 2)
        for (int x = 1; x < 7; x += 2)
            p.drawPoint(x, y);
    return pixmap;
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
    QPixmap pixmap = Transparent(16, 16);
    QPainter p(&pixmap);
    DrawSheet(p, QRect(2, 1, 11, 14), 4, 0);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0, 64, 160));
    p.drawText(QRect(2, 3, 12, 12), Qt::AlignCenter, QStringLiteral("?"));
    return pixmap;
}

QPixmap WebPageGlyph()
{
    QPixmap pixmap = Transparent(24, 24);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF globe(2.5, 2.5, 19, 19);
    p.setPen(QPen(QColor(0, 80, 160), 1.2));
    p.setBrush(QColor(200, 225, 250));
    p.drawEllipse(globe);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(7.5, 2.5, 9, 19));
    p.drawLine(QPointF(12, 2.5), QPointF(12, 21.5));
    p.drawLine(QPointF(2.5, 12), QPointF(21.5, 12));
    p.drawLine(QPointF(4.5, 7), QPointF(19.5, 7));
    p.drawLine(QPointF(4.5, 17), QPointF(19.5, 17));
    return pixmap;
}
