// Styled lines: the text of a line in the font's bytes plus the places where
// its style (colour, bold, italic, underline) changes. Terminal output
// (--ansi) and syntax highlighting both produce them; the wrapper measures
// only the text, and the drawing switches font, colour and underline at the
// changes.
#pragma once

#include "pdf/PDF_Types.h"
#include "platform/TextDecoder.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct TTextStyle {
    TColor Color = 0; // 0x00BBGGRR, black by default
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool HasBackground = false; // Background is drawn behind the text
    TColor Background = 0;
    bool Reverse = false; // the colours swapped (white on black by default)
    bool operator==(const TTextStyle&) const = default;

    // The colour the text is drawn in and the one behind it, reverse video
    // applied; false when nothing is drawn behind it.
    TColor Foreground() const;
    bool Behind(TColor& Color) const;
};

// The style from byte Start of the line's text up to the next run's start.
struct TStyleRun {
    size_t Start = 0;
    TTextStyle Style;
    bool operator==(const TStyleRun&) const = default;
};
using TStyleRuns = std::vector<TStyleRun>;

// The style at byte Offset of a line whose runs are Runs (the default style
// before the first run).
TTextStyle StyleAt(const TStyleRuns& Runs, size_t Offset);

// The runs of a text that got Count bytes in the plain style in front.
void PrependPlain(TStyleRuns& Runs, size_t Count);

// The runs of the bytes [Begin, End) of a line, starting at 0.
TStyleRuns SliceRuns(const TStyleRuns& Runs, size_t Begin, size_t End);

// Follows the segments a wrapper cuts from a styled line, in order, and
// gives each its runs. A segment is the line's next bytes, possibly after
// blanks the wrapper dropped at the break; segments after the first may
// start with the continuation prefix, and a cut-off line ends in a marker:
// both are drawn in the plain style.
class TSegmentStyles {
public:
    TSegmentStyles(std::string_view Line, const TStyleRuns& Runs, std::string_view Prefix)
        : Line_(Line), Runs_(Runs), Prefix_(Prefix) {}
    // The runs of the next segment.
    TStyleRuns Next(std::string_view Segment);

private:
    std::string_view Line_;
    const TStyleRuns& Runs_;
    std::string_view Prefix_;
    size_t Cursor_ = 0;
    bool First_ = true;
};

// Gives the lines of one file their styles, one line after the other.
class TLineStyler {
public:
    virtual ~TLineStyler() = default;
    // Writes the text of Line as it is drawn into Text and its style
    // changes (offsets into Text) into Runs.
    virtual void Style(std::string_view Line, std::string& Text, TStyleRuns& Runs) = 0;
};

// Turns terminal output into styled text, line by line. SGR sequences
// (ESC [ ... m) set colour (8/16, 256 and true colour), bold, italic and
// underline; every other escape sequence is dropped. Backspace overstrikes
// as nroff writes them give bold (X BS X) and underline (_ BS X). The style
// carries over from one line to the next, as in a terminal.
class TAnsiStyler : public TLineStyler {
public:
    // Escape: the byte that starts an escaped fallback character in the
    // text (see FallbackEscape), or -1 when the text has none.
    explicit TAnsiStyler(TFontCharset Charset, int Escape = -1) : Charset_(Charset), Escape_(Escape) {}

    // Writes the text of Line without its escapes and backspaces into Text
    // and its style changes into Runs.
    void Style(std::string_view Line, std::string& Text, TStyleRuns& Runs) override;
    // The style the next line starts with.
    const TTextStyle& Style() const { return Style_; }

private:
    // Length of the character at Line[I] in the font's bytes.
    size_t CharacterLength(std::string_view Line, size_t I) const;
    // Reads the escape sequence at Line[I] (ESC); returns where it ends.
    size_t ReadEscape(std::string_view Line, size_t I);
    void ApplySgr(std::string_view Parameters);
    void Append(std::string_view Character, const TTextStyle& Style);

    TFontCharset Charset_;
    int Escape_;
    TTextStyle Style_;
    // Output of the line being parsed.
    std::string* Text_ = nullptr;
    TStyleRuns* Runs_ = nullptr;
    // The last character written and the overstrike style it already has.
    size_t LastStart_ = std::string::npos;
    TTextStyle LastStyle_;
    bool Backspaced_ = false; // a backspace follows the last character
};

// The colour of the 256-colour palette entry Index (the first 16 the 8 normal
// and 8 bright colours, darkened where they would not read on white paper).
TColor PaletteColor(int Index);
// The same entry as a background: the first 16 as terminals show them, so
// that white stays white and yellow light.
TColor BackgroundPaletteColor(int Index);
