// The miniature page of the settings window: which decorations a converted
// page carries (frame, rule, date, page number, header, line numbers). Every
// text on it is a row of dots; only the positions and the presence of the
// parts carry information.
#pragma once

#include <QImage>
#include <QString>

class QFont;
class QPainter;

// What the miniature shows: the checked states of the six decoration boxes.
struct TPreviewDecorations {
    bool Frame = true;       // CheckBox6
    bool Rule = false;       // CheckBox7
    bool Date = true;        // CheckBox5
    bool PageNumber = true;  // CheckBox4
    bool Header = true;      // CheckBox3
    bool LineNumbers = false; // CheckBox8
};

constexpr int PreviewWidth = 102;
constexpr int PreviewHeight = 145;

// The font the miniature writes with: "ＭＳ ゴシック", 6 pixels high.
QFont PreviewFont();

// Draws a fresh 102 x 145 miniature (white background) for the decorations.
QImage DrawPagePreview(const TPreviewDecorations& Decorations);

// The drawing primitives of the miniature, with the semantics of a fresh
// bitmap's canvas: a rectangle given by left, top, right and bottom (right
// and bottom exclusive) is outlined with a black one-pixel pen and filled
// white; a text is written in black on its own opaque white cell whose
// top-left corner is X, Y.
void PreviewRectangle(QPainter& Painter, int Left, int Top, int Right, int Bottom);
void PreviewTextOut(QPainter& Painter, int X, int Y, const QString& Text);
int PreviewTextWidth(const QString& Text);
