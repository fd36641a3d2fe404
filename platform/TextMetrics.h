// Text widths as a PDF reader draws them: the screen font of the system is
// replaced by the metrics of the font the PDF names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Widths of the characters that a fallback font draws (see FallbackEscape).
class TFallbackMeasure {
public:
    // The width of C in 1/1000 of the character height.
    virtual int64_t FallbackUnits(char32_t C) const = 0;
    // The clusters of Run, escaped characters one after the other, as they
    // are drawn: Visit(End, Units) for each in turn, End the offset in Run
    // where it ends and Units its width. Here every character is a cluster
    // of its FallbackUnits; fonts that shape text join characters.
    virtual void ClusterUnits(std::string_view Run,
                              const std::function<void(size_t End, int64_t Units)>& Visit) const;
    // The escape byte that starts such a character in the measured text.
    unsigned char Escape = 0xFF;

protected:
    ~TFallbackMeasure() = default;
};

// The end of the escaped characters (escape byte and UTF-8) that follow one
// another in Text from At on; At when none starts there.
size_t FallbackRunEnd(std::string_view Text, size_t At, unsigned char Escape);

// The measuring font: face name (UTF-8), character set (128 Shift-JIS,
// 0 ANSI, 1 default) and height. A negative height is a character height of
// -Height points (whole or half points); bold and italic are kept but never
// change a width.
struct TMeasureFont {
    std::string Name = "ＭＳ Ｐゴシック";
    int Charset = 1;
    double Height = -12;
    bool Bold = false;
    bool Italic = false;
    // Set while the measured text may hold escaped fallback characters.
    const TFallbackMeasure* Fallback = nullptr;
    // The widths of the 256 one-byte codes in 1/1000 of the height, for a
    // font measured by its own glyphs (an installed family); nullptr: the
    // tables of the face Name.
    const uint16_t* Widths = nullptr;
};

// Width in points of an ANSI (CP932) text in the font: the sum of the
// characters' widths in 1/1000 of the character height, rounded up.
int TextWidth(const TMeasureFont& Font, std::string_view AnsiText);
// The same width for text whose characters' widths sum to Units.
int WidthOfUnits(const TMeasureFont& Font, int64_t Units);
// The character height in half points (21 for 10.5 points).
int64_t HalfPointHeight(const TMeasureFont& Font);
