/*
 * Uses fontconfig to find installed faces with TrueType outlines, and ICU to judge character
 * widths and name a font package. Each fontconfig entry point first goes through InitFontconfig,
 * which loads fontconfig once, and then runs the configuration's substitutions on the pattern
 * before matching. TFontFinder builds its list of faces in fontconfig's sorted order, each with
 * its own copy of the face's character set, when it is constructed. FontFor then answers each
 * character from a cache, so the list is scanned only the first time a character is asked for.
 * CharacterCells and FontPackageFor use only ICU.
 */
#include "platform/FontFinder.h"

#include <fontconfig/fontconfig.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// The face of a pattern as a font file when it has TrueType outlines.
bool TrueTypeFace(FcPattern* Font, TFontFile& File)
{
    FcChar8* Format = nullptr;
    FcChar8* Path = nullptr;
    FcBool Scalable = FcFalse;
    // A face that lacks any of these fields is refused; it is never assumed to be TrueType or
    // scalable.
    if (FcPatternGetString(Font, FC_FONTFORMAT, 0, &Format) != FcResultMatch
        || std::strcmp(reinterpret_cast<const char*>(Format), "TrueType") != 0
        || FcPatternGetString(Font, FC_FILE, 0, &Path) != FcResultMatch
        || FcPatternGetBool(Font, FC_SCALABLE, 0, &Scalable) != FcResultMatch || !Scalable)
        return false;
    FcBool Color = FcFalse;
    if (FcPatternGetBool(Font, FC_COLOR, 0, &Color) == FcResultMatch && Color)
        return false; // bitmap colour glyphs have no outlines
    // When the pattern gives no FC_INDEX, Index stays 0, the first face of the file.
    int Index = 0;
    FcPatternGetInteger(Font, FC_INDEX, 0, &Index);
    FcChar8* Family = nullptr;
    // The strings are copied into std::string because the FcChar8 pointers point into the pattern,
    // which the callers destroy right after this call.
    File.Path = reinterpret_cast<const char*>(Path);
    File.Index = Index;
    File.Family = FcPatternGetString(Font, FC_FAMILY, 0, &Family) == FcResultMatch
                      ? reinterpret_cast<const char*>(Family)
                      : "";
    return true;
}

// Loads fontconfig's configuration and font caches once. Fontconfig does
// not survive running out of memory while it reads its caches (it crashes),
// so room for that is asked of the allocator first: without it, the
// conversion ends with the out-of-memory message instead.
void InitFontconfig()
{
    // Done is set only after FcInit returns, so a bad_alloc leaves it false and the next call
    // tries again.
    static bool Done = false;
    if (Done)
        return;
    // 16 << 20 is 16 MiB. The block is freed at once, so it only tests whether the allocator can
    // give that much right now.
    constexpr size_t kRoom = 16 << 20;
    void* Room = std::malloc(kRoom);
    if (!Room)
        throw std::bad_alloc();
    std::free(Room);
    FcInit();
    Done = true;
}

// The pattern with the configuration's substitutions and defaults.
FcPattern* PreparedPattern(const std::string& Pattern)
{
    InitFontconfig();
    // This parses fontconfig's pattern syntax, such as "sans-serif:lang=ja". A string that cannot
    // be parsed gives nullptr, and the callers treat that as no font.
    FcPattern* P = FcNameParse(reinterpret_cast<const FcChar8*>(Pattern.c_str()));
    if (!P)
        return nullptr;
    // The substitutions must come before sorting or matching, so that a generic name such as
    // "sans-serif" becomes the configured families.
    FcConfigSubstitute(nullptr, P, FcMatchPattern);
    FcDefaultSubstitute(P);
    return P;
}

} // namespace

struct TFontFinder::TFonts {
    std::vector<TFontFile> Files;
    std::vector<FcCharSet*> CharSets;
    ~TFonts()
    {
        for (FcCharSet* C : CharSets)
            FcCharSetDestroy(C);
    }
};

TFontFinder::TFontFinder(const std::string& Pattern) : Fonts_(std::make_unique<TFonts>())
{
    FcPattern* P = PreparedPattern(Pattern);
    if (!P)
        return;
    FcResult Result = FcResultNoMatch;
    // With trim set to FcFalse, FcFontSort returns every font, in order of preference for P.
    FcFontSet* Set = FcFontSort(nullptr, P, FcFalse, nullptr, &Result);
    FcPatternDestroy(P);
    if (!Set)
        return;
    for (int I = 0; I < Set->nfont; ++I) {
        TFontFile File;
        FcCharSet* CharSet = nullptr;
        if (!TrueTypeFace(Set->fonts[I], File)
            || FcPatternGetCharSet(Set->fonts[I], FC_CHARSET, 0, &CharSet) != FcResultMatch)
            continue;
        Fonts_->Files.push_back(std::move(File));
        // The copy keeps the character set alive after FcFontSetDestroy below; the TFonts
        // destructor releases it.
        Fonts_->CharSets.push_back(FcCharSetCopy(CharSet));
    }
    FcFontSetDestroy(Set);
}

TFontFinder::~TFontFinder() = default;

const TFontFile* TFontFinder::FontFor(char32_t C)
{
    // The entry is inserted only for a new character. For example, a first FontFor('A') scans the
    // sets, and later calls for 'A' return the cached index, including -1 for a character that no
    // font has.
    auto [It, Added] = Found_.emplace(C, -1);
    if (Added) {
        for (size_t I = 0; I < Fonts_->CharSets.size(); ++I) {
            if (FcCharSetHasChar(Fonts_->CharSets[I], C)) {
                It->second = static_cast<int>(I);
                break;
            }
        }
    }
    // The pointer stays valid while the finder lives, because Files does not grow after the
    // constructor.
    return It->second < 0 ? nullptr : &Fonts_->Files[static_cast<size_t>(It->second)];
}

TFontFile TFontFinder::Match(const std::string& Pattern)
{
    TFontFile File;
    FcPattern* P = PreparedPattern(Pattern);
    if (!P)
        return File;
    FcResult Result = FcResultNoMatch;
    FcPattern* Font = FcFontMatch(nullptr, P, &Result);
    FcPatternDestroy(P);
    if (Font) {
        if (!TrueTypeFace(Font, File))
            File = TFontFile();
        FcPatternDestroy(Font);
    }
    return File;
}

TFamilyFace MatchFamily(const std::string& Family, bool Bold, bool Italic)
{
    TFamilyFace Face;
    if (Family.empty())
        return Face;
    InitFontconfig();
    // Built field by field: a family name may hold what a pattern string
    // would read as syntax (":", "-", ",").
    FcPattern* P = FcPatternCreate();
    if (!P)
        throw std::bad_alloc();
    FcPatternAddString(P, FC_FAMILY, reinterpret_cast<const FcChar8*>(Family.c_str()));
    // Only weight and slant are asked for, so fontconfig returns the face of the family that is
    // nearest in style.
    FcPatternAddInteger(P, FC_WEIGHT, Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(P, FC_SLANT, Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, P, FcMatchPattern);
    FcDefaultSubstitute(P);
    FcResult Result = FcResultNoMatch;
    FcPattern* Font = FcFontMatch(nullptr, P, &Result);
    FcPatternDestroy(P);
    if (!Font)
        return Face;
    // Fontconfig always matches something: the family must be the one asked
    // for (under any of the names the font gives itself), not a substitute.
    FcChar8* Name = nullptr;
    // The loop reads family names at index 0, 1, … until fontconfig has no more. Any one equal to
    // Family, ignoring case, marks the family as Known.
    for (int I = 0; FcPatternGetString(Font, FC_FAMILY, I, &Name) == FcResultMatch; ++I)
        if (FcStrCmpIgnoreCase(Name, reinterpret_cast<const FcChar8*>(Family.c_str())) == 0)
            Face.Known = true;
    if (Face.Known && TrueTypeFace(Font, Face.File)) {
        int Spacing = FC_PROPORTIONAL, Weight = FC_WEIGHT_REGULAR, Slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(Font, FC_SPACING, 0, &Spacing);
        FcPatternGetInteger(Font, FC_WEIGHT, 0, &Weight);
        FcPatternGetInteger(Font, FC_SLANT, 0, &Slant);
        // A face with dual spacing counts as monospaced as well.
        Face.Monospaced = Spacing == FC_MONO || Spacing == FC_DUAL;
        Face.Bold = Weight >= FC_WEIGHT_BOLD;
        // Any slant other than roman, oblique included, counts as italic.
        Face.Italic = Slant != FC_SLANT_ROMAN;
    } else {
        Face.File = TFontFile();
    }
    FcPatternDestroy(Font);
    return Face;
}

std::vector<std::string> InstalledFamilies()
{
    InitFontconfig();
    std::vector<std::string> Families;
    FcPattern* P = FcPatternCreate();
    // Only the fields that the filter below needs are fetched, and the empty pattern matches every
    // installed font.
    FcObjectSet* Fields = FcObjectSetBuild(FC_FAMILY, FC_FONTFORMAT, FC_SCALABLE, FC_COLOR, nullptr);
    FcFontSet* Set = P && Fields ? FcFontList(nullptr, P, Fields) : nullptr;
    for (int I = 0; Set && I < Set->nfont; ++I) {
        FcChar8* Format = nullptr;
        FcChar8* Family = nullptr;
        FcBool Color = FcFalse;
        if (FcPatternGetString(Set->fonts[I], FC_FONTFORMAT, 0, &Format) == FcResultMatch
            && std::strcmp(reinterpret_cast<const char*>(Format), "TrueType") == 0
            && !(FcPatternGetBool(Set->fonts[I], FC_COLOR, 0, &Color) == FcResultMatch && Color)
            && FcPatternGetString(Set->fonts[I], FC_FAMILY, 0, &Family) == FcResultMatch)
            Families.emplace_back(reinterpret_cast<const char*>(Family));
    }
    if (Set)
        FcFontSetDestroy(Set);
    if (Fields)
        FcObjectSetDestroy(Fields);
    if (P)
        FcPatternDestroy(P);
    // Sorting before std::unique removes the repeats that arise because a family's regular, bold
    // and other fonts each report its name.
    std::sort(Families.begin(), Families.end());
    Families.erase(std::unique(Families.begin(), Families.end()), Families.end());
    return Families;
}

int CharacterCells(char32_t C, bool AmbiguousWide)
{
    const UChar32 U = static_cast<UChar32>(C);
    // Marks and format characters take no cell; for example, U+0301 (combining acute accent) gives
    // 0.
    const int8_t Type = u_charType(U);
    if (Type == U_NON_SPACING_MARK || Type == U_ENCLOSING_MARK || Type == U_FORMAT_CHAR)
        return 0;
    switch (u_getIntPropertyValue(U, UCHAR_EAST_ASIAN_WIDTH)) {
    case U_EA_WIDE:
    case U_EA_FULLWIDTH: return 2;
    // U+2500, a box-drawing character, is ambiguous and not a letter, so it gives 2 when
    // AmbiguousWide. Greek α is ambiguous but a letter, so it stays at 1.
    case U_EA_AMBIGUOUS: return AmbiguousWide && !u_isalpha(U) ? 2 : 1;
    default: return 1;
    }
}

const char* FontPackageFor(char32_t C)
{
    const auto Code = static_cast<UChar32>(C);
    // Emoji are checked before the script because their script is Common, which would otherwise
    // lead to the symbol or core package.
    if (u_hasBinaryProperty(Code, UCHAR_EMOJI_PRESENTATION))
        return "fonts-noto-color-emoji";
    UErrorCode Error = U_ZERO_ERROR;
    switch (uscript_getScript(Code, &Error)) {
    case USCRIPT_HAN: case USCRIPT_HIRAGANA: case USCRIPT_KATAKANA: case USCRIPT_HANGUL:
    case USCRIPT_BOPOMOFO: case USCRIPT_YI:
        return "fonts-noto-cjk";
    case USCRIPT_COMMON: case USCRIPT_INHERITED:
        // Among characters of the Common and Inherited scripts, only other symbols and math
        // symbols lead to fonts-symbola.
        if (u_charType(Code) == U_OTHER_SYMBOL || u_charType(Code) == U_MATH_SYMBOL)
            return "fonts-symbola";
        return "fonts-noto-core";
    default:
        return "fonts-noto-core";
    }
}
