#include "ui/Preview.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

QFont PreviewFont()
{
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPixelSize(6);
    font.setBold(false);
    font.setItalic(false);
    // Dots and thin lines must stay crisp at this size.
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

int PreviewTextWidth(const QString& Text)
{
    return QFontMetrics(PreviewFont()).horizontalAdvance(Text);
}

void PreviewRectangle(QPainter& Painter, int Left, int Top, int Right, int Bottom)
{
    if (Right <= Left || Bottom <= Top)
        return;
    // The outline is the outermost ring of pixels of [Left, Right) x [Top, Bottom);
    // whatever lies inside it is brush (white).
    Painter.fillRect(QRect(Left, Top, Right - Left, Bottom - Top), Qt::black);
    if (Right - Left > 2 && Bottom - Top > 2)
        Painter.fillRect(QRect(Left + 1, Top + 1, Right - Left - 2, Bottom - Top - 2), Qt::white);
}

void PreviewTextOut(QPainter& Painter, int X, int Y, const QString& Text)
{
    const QFont font = PreviewFont();
    const QFontMetrics metrics(font);
    // The cell is the character height, as tall as the font's em: a font
    // with generous line spacing (Noto Sans CJK's is 1.45 em) must not let
    // the header's and date's cells cover the frame 7 pixels below them.
    const int cellHeight = font.pixelSize();
    const int baseline = qRound(cellHeight * metrics.ascent() /
                                double(std::max(1, metrics.ascent() + metrics.descent())));
    Painter.fillRect(QRect(X, Y, metrics.horizontalAdvance(Text), cellHeight), Qt::white);
    Painter.setFont(font);
    Painter.setPen(Qt::black);
    // At six pixels an outline font renders the middle dot "・" as nothing at
    // all, so the dots are set as small squares in the middle of their
    // cells; every other character is the font's.
    int x = X;
    for (const QChar c : Text) {
        const int advance = metrics.horizontalAdvance(c);
        if (c == QChar(0x30FB))
            Painter.fillRect(QRect(x + advance / 2 - 1, Y + cellHeight / 2 - 1, 2, 2), Qt::black);
        else if (c != QChar(0x3000))
            Painter.drawText(QPoint(x, Y + baseline), QString(c));
        x += advance;
    }
}

QImage DrawPagePreview(const TPreviewDecorations& Decorations)
{
    const int W = PreviewWidth;
    const int H = PreviewHeight;
    QImage bitmap(W, H, QImage::Format_RGB32);
    bitmap.fill(Qt::white);

    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);

    if (Decorations.Frame)
        PreviewRectangle(painter, 10, 10, W - 10, H - 10);
    // The rule lies just under the header line, on the frame's top edge when
    // both are on.
    if (Decorations.Rule)
        PreviewRectangle(painter, 10, 10, W - 10, 11);
    if (Decorations.Date) {
        const QString date = QStringLiteral("・・・・");
        PreviewTextOut(painter, W - PreviewTextWidth(date) - 10, 3, date);
    }
    if (Decorations.PageNumber) {
        const QString number = QStringLiteral("- 1 -");
        PreviewTextOut(painter, (W / 2) - PreviewTextWidth(number) + 8, H - 9, number);
    }
    // The header stands for whatever header text applies; the typed text
    // itself is not shown.
    if (Decorations.Header)
        PreviewTextOut(painter, 10, 3, QStringLiteral("・・・"));

    PreviewTextOut(painter, 15, 18, QStringLiteral("　　　・・・・・・　　　"));
    static const int rows[] = {31, 39, 47, 55, 62, 70, 78, 86, 94, 102, 110, 118};
    const QString row = Decorations.LineNumbers ? QStringLiteral("　・　・・・・・・・・")
                                                : QStringLiteral("　・・・・・・・・・・");
    for (int y : rows)
        PreviewTextOut(painter, 15, y, row);
    painter.end();
    return bitmap;
}
