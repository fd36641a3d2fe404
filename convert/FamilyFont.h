// A font family that fontconfig knows as the document's font ("DejaVu Sans
// Mono", "Noto Serif"): always embedded, its text in Windows-1252 as that of
// Courier, Arial and Times, measured by its own glyphs' advances.
#pragma once

#include "pdf/PDFVellumark.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct TConvertSettings;

// Why Family cannot be the document's font (no installed family has that
// name, or it has no TrueType outlines); empty when it can.
std::string FontFamilyProblem(const std::string& Family);

// Makes S.FontType the code of the face the family of S.FontFamily stands in
// for: Courier's for a monospaced family, Arial's for any other (with S's
// bold and italic). Throws Exception with FontFamilyProblem's reason.
void ResolveFontFamily(TConvertSettings& S);

// The document's font for the style code Code when embedded: the family's
// face of that style when S names a family (drawn bold or slanted when the
// family lacks it), else the face that stands for Code (OpenEmbeddedFace).
std::unique_ptr<TPDFEmbeddedFont> OpenDocumentFace(const TConvertSettings& S, TPDFFontType Code);

// The advance of each of the 256 Windows-1252 codes in Font, in 1/1000 of
// the font size; a code without a glyph has the advance of the font's
// missing glyph.
std::vector<uint16_t> CodeWidths(const TPDFEmbeddedFont& Font);
