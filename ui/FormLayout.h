// The forms are laid out in pixels for the form font as the IPA fonts draw
// it. Another Japanese font (Noto Sans CJK, Droid Sans Fallback) draws wider
// and taller: these helpers give a control just the room its caption needs
// there, and leave every place and size alone where the font allows it.
#pragma once

#include <QString>

class QFontMetrics;
class QWidget;

// The width of a caption as drawn: mnemonic marks ("&") are not drawn.
int CaptionWidth(const QFontMetrics& Metrics, const QString& Caption);

// Walks every control of Form: a control placed above the inner area of its
// group box (Qt draws a group's title above its frame) moves down onto it;
// check boxes, radio buttons, push buttons and lists too narrow for their
// caption or widest item grow to the right (and move left, with the
// controls lined up with them, where they would stick out); a label that would run into the
// control it names moves to the left, one that would run into a control below
// it moves up.
void FitControlsToFont(QWidget* Form);
