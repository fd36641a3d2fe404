// The small pictures of the settings window, drawn in code: orientation
// icons, the paper sheet in front of every paper list item, the two flags in
// front of the font names and the speed buttons' glyphs.
#pragma once

#include <QColor>
#include <QPixmap>

QPixmap PortraitPagePicture();   // 32 x 32
QPixmap LandscapePagePicture();  // 32 x 32
QPixmap PaperSheetPicture();     // 16 x 16
QPixmap JapaneseFlagPicture();   // 16 x 11
QPixmap UnitedStatesFlagPicture(); // 16 x 11
QPixmap BoldGlyph(const QColor& Ink);   // 16 x 16, the letter in Ink
QPixmap ItalicGlyph(const QColor& Ink); // 16 x 16, the letter in Ink
QPixmap ReadmeGlyph();           // 16 x 16
QPixmap WebPageGlyph();          // 24 x 24
