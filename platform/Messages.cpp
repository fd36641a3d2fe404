/*
 * Loads compiled gettext catalogues into one process-wide state and answers message lookups from
 * it. SetUiLanguage fills that state with the program's own catalogue and, for Japanese, glibc's
 * libc catalogue. TrText and Tr look ids up in the first, and SystemErrorText looks C-locale
 * strerror texts up in the second. An id that is not found is its own text, so before
 * SetUiLanguage or after ClearUiLanguage every message is its id. The state has no lock: only
 * SetUiLanguage and ClearUiLanguage write it.
 */
#include "platform/Messages.h"

#include "platform/SettingsLocation.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <locale.h>
#include <string.h>
#include <unordered_map>

namespace {

// Looked up by a view of the id: a lookup allocates nothing.
struct TIdHash {
    using is_transparent = void;
    size_t operator()(std::string_view Id) const noexcept { return std::hash<std::string_view>{}(Id); }
};
using TCatalogue = std::unordered_map<std::string, std::string, TIdHash, std::equal_to<>>;

struct TMessageState {
    bool Chosen = false;
    // Until a language is chosen, UiLanguage() reports Japanese while every lookup finds nothing.
    TUiLanguage Language = TUiLanguage::ulJapanese;
    TCatalogue Own;  // qorva.mo of the language
    TCatalogue Libc; // glibc's libc.mo (strerror texts), Japanese only
};

TMessageState& State()
{
    static TMessageState S;
    return S;
}

// Reads 4 bytes at Offset in host order, byte-swapped for a file of the other order. Callers must
// ensure Offset + 4 fits in Data.
uint32_t ReadWord(const std::string& Data, size_t Offset, bool Swap)
{
    uint32_t W = 0;
    std::memcpy(&W, Data.data() + Offset, 4);
    return Swap ? __builtin_bswap32(W) : W;
}

// Reads a compiled gettext catalogue (.mo); an unreadable or damaged file
// gives an empty catalogue. Plural forms are not used: each entry's first
// form is its text. The header entry (empty id) is left out.
TCatalogue ReadCatalogueFile(const std::string& Path)
{
    TCatalogue Result;
    std::ifstream In(Path, std::ios::binary);
    if (!In)
        return Result;
    const std::string Data((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    // 28 bytes is the .mo header: magic, revision, count, the two table offsets, and the hash
    // table size and offset.
    if (Data.size() < 28)
        return Result;
    const uint32_t Magic = ReadWord(Data, 0, false);
    // The magic read backwards means the file was written in the other byte order, so every later
    // word is swapped.
    const bool Swap = Magic == 0xde120495u;
    if (!Swap && Magic != 0x950412deu)
        return Result;
    const uint32_t Count = ReadWord(Data, 8, Swap);
    const uint32_t Ids = ReadWord(Data, 12, Swap);
    const uint32_t Texts = ReadWord(Data, 16, Swap);
    auto Entry = [&](uint32_t Table, uint32_t I, std::string& Out) {
        // Each table entry is 8 bytes, a length then an offset. The sum is taken in 64 bits so
        // that it cannot wrap; for example, Table 28 and I 3 need bytes 52 to 59.
        const uint64_t At = uint64_t(Table) + uint64_t(I) * 8;
        if (At + 8 > Data.size())
            return false;
        const uint32_t Length = ReadWord(Data, At, Swap);
        const uint32_t Offset = ReadWord(Data, At + 4, Swap);
        if (uint64_t(Offset) + Length > Data.size())
            return false;
        Out.assign(Data, Offset, Length);
        // Plural forms are separated by NUL bytes, so "file\0files" becomes "file".
        Out.resize(std::strlen(Out.c_str())); // first plural form only
        return true;
    };
    for (uint32_t I = 0; I < Count; ++I) {
        std::string Id, Text;
        // The first damaged entry ends the read, and the entries before it are kept.
        if (!Entry(Ids, I, Id) || !Entry(Texts, I, Text))
            break;
        // An empty text means untranslated, so the id is used. For a duplicate id, emplace keeps
        // the first entry.
        if (!Id.empty() && !Text.empty())
            Result.emplace(std::move(Id), std::move(Text));
    }
    return Result;
}

TCatalogue ReadCatalogue(const std::string& Path) noexcept
{
    try {
        return ReadCatalogueFile(Path);
    } catch (const std::exception&) {
        return TCatalogue(); // out of memory: the message ids must do
    }
}

// The value of the first of Names that is set and not empty.
std::string FirstSet(std::initializer_list<const char*> Names)
{
    for (const char* Name : Names)
        if (const char* Value = std::getenv(Name); Value && *Value)
            return Value;
    return std::string();
}

} // namespace

TUiLanguage LanguageFromEnvironment()
{
    const std::string Locale = FirstSet({"LC_ALL", "LC_MESSAGES", "LANG"});
    std::string Chosen = Locale;
    // LANGUAGE counts only under a real locale. LANG=C with LANGUAGE=ja gives English, while
    // LANG=en_US.UTF-8 with LANGUAGE=ja:en gives "ja".
    if (!Locale.empty() && Locale != "C" && Locale != "POSIX") {
        const std::string Languages = FirstSet({"LANGUAGE"});
        if (!Languages.empty())
            Chosen = Languages.substr(0, Languages.find(':'));
    }
    // The character after "ja" must end the language code: "ja_JP.UTF-8" is Japanese, while "jam"
    // is English.
    const bool Japanese = Chosen.rfind("ja", 0) == 0 &&
                          (Chosen.size() == 2 || Chosen[2] == '_' || Chosen[2] == '.' ||
                           Chosen[2] == '@');
    return Japanese ? TUiLanguage::ulJapanese : TUiLanguage::ulEnglish;
}

std::string CatalogueFolder()
{
    const std::string Program = ProgramFolder();
    if (Program.empty())
        return "/usr/share/locale";
    const std::string Beside = Program + "/locale";
    // The English catalogue beside the program marks the build tree.
    if (std::ifstream(Beside + "/en/LC_MESSAGES/qorva.mo").good())
        return Beside;
    return Program + "/../share/locale";
}

void SetUiLanguage(TUiLanguage Language, const std::string& Folder) noexcept
{
    TMessageState& S = State();
    S.Chosen = true;
    S.Language = Language;
    // Cleared first, so a failed load leaves empty catalogues and the ids are used.
    S.Own.clear();
    S.Libc.clear();
    try {
        const char* Code = Language == TUiLanguage::ulJapanese ? "ja" : "en";
        const std::string Base = Folder.empty() ? CatalogueFolder() : Folder;
        S.Own = ReadCatalogue(Base + "/" + Code + "/LC_MESSAGES/qorva.mo");
        if (Language == TUiLanguage::ulJapanese)
            S.Libc = ReadCatalogue("/usr/share/locale/ja/LC_MESSAGES/libc.mo");
    } catch (const std::exception&) {
        // Out of memory at the very start: the message ids must do.
    }
}

void ClearUiLanguage()
{
    // Also resets the language to the default, Japanese.
    State() = TMessageState();
}

TUiLanguage UiLanguage()
{
    return State().Language;
}

const char* UiLanguageCode()
{
    return UiLanguage() == TUiLanguage::ulJapanese ? "ja" : "en";
}

const char* TrText(const char* Id) noexcept
{
    const TCatalogue& Own = State().Own;
    if (const auto It = Own.find(std::string_view(Id)); It != Own.end())
        return It->second.c_str();
    return Id;
}

std::string Tr(const char* Id)
{
    return TrText(Id);
}

std::string FormatMessage(std::string_view Text, const std::string_view* Args, size_t Count)
{
    std::string Result;
    Result.reserve(Text.size());
    for (size_t I = 0; I < Text.size(); ++I) {
        const char C = Text[I];
        // Only %1 to %Count are replaced; "%0", "%%" and a number above Count are copied as they
        // are. With Args {"%2", "x"}, "%1 and %2" gives "%2 and x".
        if (C == '%' && I + 1 < Text.size() && Text[I + 1] >= '1' && Text[I + 1] <= '9' &&
            size_t(Text[I + 1] - '1') < Count) {
            Result += Args[Text[I + 1] - '1'];
            ++I;
        } else {
            Result += C;
        }
    }
    return Result;
}

std::string SystemErrorText(int Error)
{
    // The English text from the C locale, whatever the process's locale.
    static const locale_t C = ::newlocale(LC_ALL_MASK, "C", locale_t(0));
    // If newlocale failed, C is null and the text comes from the current locale.
    const std::string English = C ? ::strerror_l(Error, C) : ::strerror(Error);
    const TCatalogue& Libc = State().Libc;
    // The English text is the msgid in libc.mo. Libc is empty unless the language is Japanese, so
    // the English text is returned otherwise.
    if (const auto It = Libc.find(std::string_view(English)); It != Libc.end())
        return It->second;
    return English;
}
