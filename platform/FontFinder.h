// Finding installed fonts through fontconfig: the fonts that draw characters
// the PDF's own fonts cannot, and the font files that stand for the PDF's
// named fonts when they are embedded.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// A face in a font file.
struct TFontFile {
    std::string Path;
    int Index = 0;
    std::string Family;
};

// The installed fonts with TrueType outlines in fontconfig's order for a
// pattern such as "sans-serif:lang=ja", asked which of them has a character.
class TFontFinder {
public:
    explicit TFontFinder(const std::string& Pattern);
    ~TFontFinder();
    TFontFinder(const TFontFinder&) = delete;
    TFontFinder& operator=(const TFontFinder&) = delete;

    // The first font of the list that has C, or nullptr when none has it.
    const TFontFile* FontFor(char32_t C);

    // The font that fontconfig matches best for Pattern when it has TrueType
    // outlines; an empty path otherwise.
    static TFontFile Match(const std::string& Pattern);

private:
    struct TFonts;
    std::unique_ptr<TFonts> Fonts_;
    std::unordered_map<char32_t, int> Found_; // character -> font (-1: none)
};

// What fontconfig has of a font family asked for by its name.
struct TFamilyFace {
    bool Known = false;      // a family of that name is installed
    TFontFile File;          // the face matched; empty path when it has no TrueType outlines
    bool Monospaced = false; // fontconfig's spacing says mono (or dual)
    bool Bold = false;       // the face's own weight is bold or heavier
    bool Italic = false;     // the face's own slant is italic or oblique
};
// The face of Family (any case) closest to the style asked for.
TFamilyFace MatchFamily(const std::string& Family, bool Bold, bool Italic);

// The installed font families whose fonts have TrueType outlines (those a
// PDF can embed), sorted, each once.
std::vector<std::string> InstalledFamilies();

// How many cells of a monospaced grid C takes: 2 for East Asian wide and
// full-width characters (and ambiguous ones other than letters, such as box
// drawing and symbols, when AmbiguousWide), 0 for
// combining marks and other characters without width, 1 otherwise.
int CharacterCells(char32_t C, bool AmbiguousWide);

// The Debian package whose fonts have C, for a message about a character no
// installed font has: by its script and kind (CJK, emoji, symbols, and
// fonts-noto-core for the other scripts).
const char* FontPackageFor(char32_t C);
