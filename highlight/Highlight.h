// Syntax highlighting of source files with GNU source-highlight's library:
// the language is the one asked for, else the one of the file's name
// (extension or known name), else the one its first lines tell (a shebang,
// an Emacs or Vim mode line).
#pragma once

#include "highlight/StyledText.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Black and white (bold keywords, italic comments: nothing that fades on a
// monochrome printer) or colour (a palette that reads on white paper).
enum THighlightStyle : uint8_t { hsMono, hsColour };

// The language definition file (source-highlight's ".lang") for a file.
// Choice is "auto" (or empty) to decide by Path's name and then by the
// text's start (Start: its first lines), or a language name ("c",
// "python"), which decides alone. Empty when no language fits.
std::string HighlightLanguage(std::string_view Choice, const std::string& Path,
                              std::string_view Start);

// Whether Value is a value of the highlight setting: "off", "auto" or a
// language that source-highlight knows (any case).
bool IsHighlightChoice(std::string_view Value);

// The language names source-highlight knows (its lang.map: names and
// file extensions), sorted without regard to case, each once; empty when
// no definitions are installed.
std::vector<std::string> HighlightLanguageNames();
// One name for each language definition (its aliases left out), sorted: the
// choices a list offers.
std::vector<std::string> HighlightLanguageChoices();

// A styler that highlights the lines of one file in the language of
// LangFile; where a line ends inside a comment or a string, the next goes
// on inside it. The text is in the font's bytes (Charset; Escape as for
// TAnsiStyler): a style never changes inside a character. Throws Exception
// when the definition cannot be read.
std::unique_ptr<TLineStyler> MakeHighlighter(const std::string& LangFile, THighlightStyle Style,
                                             TFontCharset Charset, int Escape);
