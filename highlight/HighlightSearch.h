// Where a rule of a language definition first matches, found by PCRE2's
// compiled (JIT) matcher instead of Boost's interpreter, which source-highlight
// uses and which takes most of the highlighting time in searches that find
// nothing. The rule's expression is written out again for PCRE2 with the same
// meaning: every character class, "." and the word, space and digit escapes
// become the explicit bytes that Boost itself takes for them (asked once per
// class), "^", "$" and the word boundaries become look-arounds with Boost's
// line and word bytes. Expressions with anything else (back-references, \A,
// \G, \Q, named groups, options) are not written out and keep Boost's search.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct pcre2_real_code_8;
struct pcre2_real_match_data_8;

class TFastSearch {
public:
    // The answers of Find besides an offset.
    static constexpr long kNone = -1;    // no match
    static constexpr long kUnknown = -2; // the matcher gave up: ask Boost

    // A search for Pattern (a rule's expression as source-highlight compiled
    // it), or null where it cannot be written out for PCRE2.
    static std::unique_ptr<TFastSearch> For(const std::string& Pattern);

    ~TFastSearch();
    TFastSearch(const TFastSearch&) = delete;
    TFastSearch& operator=(const TFastSearch&) = delete;

    // The bytes a text holds, one bit each (see TFastSearch::Find).
    using TByteSet = std::array<uint64_t, 4>;
    static TByteSet BytesOf(std::string_view Text);

    // Offset in [Text, Text + Length) of the first match of a search that
    // starts at Text and sees nothing before it, as source-highlight's; "^"
    // matches at Text where AtLineStart. MatchEnd, where given, is set to
    // the offset where the match ends. Around, where given, holds at least
    // the bytes of the text (those of the line it is part of): where every
    // match begins with a byte PCRE2 can name and none of those is among
    // them, there is nothing to search.
    long Find(const char* Text, size_t Length, bool AtLineStart, size_t* MatchEnd = nullptr,
              const TByteSet* Around = nullptr) const;

    // The expression as written out for PCRE2 (for a line start or not).
    static std::string Translate(const std::string& Pattern, bool AtLineStart);

private:
    TFastSearch() = default;
    // A search for the written-out expressions, or null.
    static std::unique_ptr<TFastSearch> Build(const std::string& AtStart, const std::string& Later);
    // Whether the written-out expressions find what Boost finds for the
    // anchors, boundaries and classes where the two could differ.
    static bool AgreesWithBoost();

    pcre2_real_code_8* AtStart_ = nullptr;
    pcre2_real_code_8* Later_ = nullptr;
    pcre2_real_match_data_8* Data_ = nullptr;
    bool JitAtStart_ = false, JitLater_ = false;
    // The bytes every match of each expression begins with, where PCRE2
    // knows them (else every byte).
    TByteSet FirstAtStart_{}, FirstLater_{};
    // For an expression that matches only at a line's start: the bytes
    // that end a line, one of which a text must hold to start a line in it.
    const std::string* Breaks_ = nullptr;
    static bool HasAny(const char* Text, size_t Length, const std::string& Bytes);
};
