/*
 * Lets a family that fontconfig matches serve as the document's font. FontFamilyProblem and
 * ResolveFontFamily check the family through its regular face, and the latter picks the Courier or
 * Arial style code it stands in for. OpenDocumentFace opens the family's face for a style code,
 * and CodeWidths measures the 256 Windows-1252 codes of an opened face.
 */
#include "convert/FamilyFont.h"

#include "convert/ConvertSettings.h"
#include "convert/FallbackFonts.h"

#include "platform/FontFinder.h"
#include "platform/Messages.h"
#include "platform/TextDecoder.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

bool HasStyle(TPDFFontType Code, bool Bold, bool Italic)
{
    // Code / 4 is taken as the family part of a style code, so this is true only when Code is
    // exactly that family's face with the given Bold and Italic.
    return Code == FontTypeOf(Code / 4, Bold, Italic);
}

} // namespace

std::string FontFamilyProblem(const std::string& Family)
{
    const TFamilyFace Face = MatchFamily(Family, false, false);
    if (!Face.Known)
        return Tr("there is no font family \"%1\" (fc-list : family lists the installed ones)",
                  Family);
    if (Face.File.Path.empty())
        return Tr("the font family \"%1\" has no TrueType outlines, which embedding needs", Family);
    return {};
}

void ResolveFontFamily(TConvertSettings& S)
{
    const TFamilyFace Face = MatchFamily(S.FontFamily, false, false);
    if (!Face.Known || Face.File.Path.empty())
        throw Exception(Tr("font: %1.", FontFamilyProblem(S.FontFamily)));
    // These are family indices for FontTypeOf, so S.FontType keeps S's bold and italic.
    constexpr int kCourier = 2, kArial = 3;
    S.FontType = FontTypeOf(Face.Monospaced ? kCourier : kArial, S.FontBold, S.FontItalic);
    S.EmbedFonts = true;
}

std::unique_ptr<TPDFEmbeddedFont> OpenDocumentFace(const TConvertSettings& S, TPDFFontType Code)
{
    if (S.FontFamily.empty())
        return OpenEmbeddedFace(Code);
    // A bold-italic code sets both flags; a regular code sets neither.
    bool Bold = HasStyle(Code, true, false) || HasStyle(Code, true, true);
    bool Italic = HasStyle(Code, false, true) || HasStyle(Code, true, true);
    // The family's own style when it has it; else its regular face, drawn
    // bold or slanted as the Japanese faces are.
    TFamilyFace Face = MatchFamily(S.FontFamily, Bold, Italic);
    bool Synthetic = false;
    if (Face.Bold != Bold || Face.Italic != Italic) {
        Face = MatchFamily(S.FontFamily, false, false);
        Synthetic = true;
    }
    if (!Face.Known || Face.File.Path.empty())
        throw Exception(Tr("font: %1.", FontFamilyProblem(S.FontFamily)));
    auto Font = std::make_unique<TPDFEmbeddedFont>(Face.File.Path, Face.File.Index);
    Font->SetStyle(Bold, Italic, Synthetic);
    // Bytes are decoded as Windows-1252 characters, the same table CodeWidths measures.
    Font->SetByteEncoding(std::array<bool, 256>{},
                          [](uint16_t Code) { return FontCharacter(fcWindows1252, Code); });
    return Font;
}

std::vector<uint16_t> CodeWidths(const TPDFEmbeddedFont& Font)
{
    std::vector<uint16_t> Widths(256);
    for (int Code = 0; Code < 256; ++Code) {
        const char32_t C = FontCharacter(fcWindows1252, static_cast<uint16_t>(Code));
        // A code with no Windows-1252 character (0) takes glyph 0, the missing glyph.
        const int Advance = Font.Advance(C ? Font.Glyph(C) : 0);
        // Clamping keeps a negative or oversized advance inside uint16_t instead of letting it
        // wrap.
        Widths[static_cast<size_t>(Code)] = static_cast<uint16_t>(
            std::clamp(Advance, 0, static_cast<int>(std::numeric_limits<uint16_t>::max())));
    }
    return Widths;
}
