// Messages in the user's language. Every text that reaches a person (an
// exception's message, a line on the terminal, a caption) is written once in
// the code as its message id, inside Tr(), and translated by the catalogue of
// the language chosen at program start: po/en.po and po/ja.po, compiled by
// msgfmt into LANG/LC_MESSAGES/qorva.mo. Without a chosen language (the unit
// tests) a message is its id.
//
//   throw EFCreateError(Tr("ファイル %1 を作成できません。%2", Name, SystemErrorText(errno)));
//
// %1 to %9 stand for the arguments, in any order the translation needs; one
// message id per whole message (never glue translated pieces together).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

enum class TUiLanguage { ulJapanese, ulEnglish };

// The language of the user's locale, as gettext chooses it: LANGUAGE (its
// first entry) unless the locale is C or POSIX, else LC_ALL, LC_MESSAGES,
// LANG, the first one set. Japanese for "ja" and "ja_*", English otherwise.
TUiLanguage LanguageFromEnvironment();

// Chooses the language of every message from now on and loads its catalogue
// (from CatalogueFolder(), or Folder when given). Call before any thread starts.
// Never throws: without memory for a catalogue the message ids are used.
void SetUiLanguage(TUiLanguage Language, const std::string& Folder = std::string()) noexcept;
// Back to no language: every message is its id (for tests).
void ClearUiLanguage();
TUiLanguage UiLanguage();
// "ja" or "en".
const char* UiLanguageCode();

// The folder of the catalogues: "locale" beside the program (the build
// tree), else "../share/locale" from it (installed).
std::string CatalogueFolder();

// The message Id in the chosen language.
std::string Tr(const char* Id);
// The same without allocating (for saying that memory ran out).
const char* TrText(const char* Id) noexcept;

// Replaces %1 to %9 in Text by Args (one pass: an argument's own "%2" stays).
std::string FormatMessage(std::string_view Text, const std::string_view* Args, size_t Count);

namespace MessagesDetail {
inline std::string_view AsArgument(std::string_view Value) { return Value; }
inline std::string_view AsArgument(const std::string& Value) { return Value; }
inline std::string_view AsArgument(const char* Value) { return Value; }
template <class T>
    requires std::is_integral_v<T>
std::string AsArgument(T Value)
{
    return std::to_string(Value);
}
template <class... T>
std::string Format(const std::string& Text, const T&... Args)
{
    const auto Hold = std::make_tuple(AsArgument(Args)...);
    return std::apply(
        [&](const auto&... A) {
            const std::string_view Views[] = {std::string_view(A)...};
            return FormatMessage(Text, Views, sizeof...(A));
        },
        Hold);
}
} // namespace MessagesDetail

// The message Id in the chosen language with %1... replaced by Args.
template <class... T>
std::string Tr(const char* Id, const T&... Args)
{
    return MessagesDetail::Format(Tr(Id), Args...);
}

// The system's text for an error number, in the chosen language (glibc's
// own translation), never mixed with another language.
std::string SystemErrorText(int Error);

// Marks Id as a message for the catalogues where it is translated later
// (by Tr(Id) at the place that shows it).
constexpr const char* TrNoop(const char* Id)
{
    return Id;
}
