#include "platform/TextMetrics.h"

#include "platform/CodePage.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

#include "platform/TextMetricsTables.inc"

enum class Metrics { Japanese, Courier, Helvetica, TimesRoman, Table };

// The faces the measuring font is given, by their exact names; any other face
// measures as Arial.
Metrics MetricsOf(const std::string& face)
{
    if (face == "ＭＳ ゴシック" || face == "ＭＳ 明朝")
        return Metrics::Japanese;
    if (face == "Courier New")
        return Metrics::Courier;
    if (face == "Times New Roman")
        return Metrics::TimesRoman;
    return Metrics::Helvetica;
}

// Sum of the character widths in 1/1000 of the character height; widths
// is the table of Metrics::Table.
int64_t Units(Metrics metrics, const uint16_t* widths, std::string_view text)
{
    int64_t units = 0;
    switch (metrics) {
    case Metrics::Table:
        for (char c : text)
            units += widths[static_cast<unsigned char>(c)];
        break;
    case Metrics::Japanese:
        // The widths of the PDF's CID fonts: 500 a one-byte character, 1000 a
        // two-byte one. A lead byte with nothing after it counts as one byte.
        if (IsAsciiText(text))
            return static_cast<int64_t>(text.size()) * 500;
        for (size_t i = 0; i < text.size(); ++i) {
            if (IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) {
                units += 1000;
                ++i;
            } else {
                units += 500;
            }
        }
        break;
    case Metrics::Courier:
        units = static_cast<int64_t>(text.size()) * 600;
        break;
    case Metrics::Helvetica:
    case Metrics::TimesRoman: {
        const unsigned short* widths =
            metrics == Metrics::Helvetica ? kHelveticaWidths : kTimesRomanWidths;
        for (char c : text)
            units += widths[static_cast<unsigned char>(c)];
        break;
    }
    }
    return units;
}

// The same for a text that may hold escaped fallback characters: the runs
// between them are measured as above.
int64_t UnitsWithFallback(Metrics metrics, const uint16_t* widths, std::string_view text,
                          const TFallbackMeasure& fallback)
{
    int64_t units = 0;
    for (;;) {
        const void* found = std::memchr(text.data(), fallback.Escape, text.size());
        if (!found)
            return units + Units(metrics, widths, text);
        const size_t at = static_cast<size_t>(static_cast<const char*>(found) - text.data());
        units += Units(metrics, widths, text.substr(0, at));
        const size_t end = FallbackRunEnd(text, at, fallback.Escape);
        if (end == at) {
            units += Units(metrics, widths, text.substr(at, 1)); // a stray escape byte
            text.remove_prefix(at + 1);
            continue;
        }
        fallback.ClusterUnits(text.substr(at, end - at),
                              [&units](size_t, int64_t clusterUnits) { units += clusterUnits; });
        text.remove_prefix(end);
    }
}

} // namespace

size_t FallbackRunEnd(std::string_view Text, size_t At, unsigned char Escape)
{
    size_t End = At;
    while (End + 1 < Text.size() && static_cast<unsigned char>(Text[End]) == Escape) {
        size_t Next = End + 1;
        char32_t C = 0;
        if (!DecodeUtf8(Text, Next, C))
            break;
        End = Next;
    }
    return End;
}

void TFallbackMeasure::ClusterUnits(std::string_view Run,
                                    const std::function<void(size_t End, int64_t Units)>& Visit) const
{
    for (size_t At = 0; At < Run.size();) {
        size_t Next = At + 1;
        char32_t C = 0;
        if (!DecodeUtf8(Run, Next, C))
            Next = Run.size();
        Visit(Next, FallbackUnits(C));
        At = Next;
    }
}

int64_t HalfPointHeight(const TMeasureFont& Font)
{
    return std::llround(std::fabs(Font.Height) * 2);
}

int WidthOfUnits(const TMeasureFont& Font, int64_t Units)
{
    // Half points keep sizes such as 10.5 exact; for a whole size this is
    // ceil(units * height / 1000).
    int64_t width = (Units * HalfPointHeight(Font) + 1999) / 2000; // rounded up
    return width > INT32_MAX ? INT32_MAX : static_cast<int>(width);
}

int TextWidth(const TMeasureFont& Font, std::string_view AnsiText)
{
    const Metrics metrics = Font.Widths ? Metrics::Table : MetricsOf(Font.Name);
    return WidthOfUnits(Font, Font.Fallback
                                  ? UnitsWithFallback(metrics, Font.Widths, AnsiText, *Font.Fallback)
                                  : Units(metrics, Font.Widths, AnsiText));
}
