// Cutting a line into segments no wider than the text area, at the character
// that reaches the margin: the measuring and the wrapper of a line that
// arrives in parts.
#pragma once

#include "platform/StringList.h"
#include "platform/TextMetrics.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Cuts a line that may arrive in parts into segments; each full segment goes
// to its receiver as soon as it is known.
class TLineBreaker {
public:
    using TOnSegment = std::function<void(std::string_view Segment)>;
    virtual ~TLineBreaker() = default;
    virtual void Feed(std::string_view Bytes) = 0;
    // The end of the line: the last segment.
    virtual void Finish() = 0;
};

// Cuts a line that may arrive in parts into segments no wider than MaxWidth
// less the width of "AA", as WrapLine does; each full segment goes to
// OnSegment as soon as it is known.
class TLineWrapper : public TLineBreaker {
public:
    using TOnSegment = std::function<void(std::string_view Segment)>;
    TLineWrapper(const TMeasureFont& Font, int MaxWidth, std::string_view Prefix,
                 TOnSegment OnSegment);
    ~TLineWrapper() override;
    TLineWrapper(const TLineWrapper&) = delete;
    TLineWrapper& operator=(const TLineWrapper&) = delete;

    void Feed(std::string_view Bytes) override;
    // The end of the line: the last segment, a lone lead byte alone.
    void Finish() override;

private:
    void Add(std::string_view Character);
    // Adds a character or cluster of Units width units.
    void AddUnits(std::string_view Text, int64_t Units);
    // Adds the escaped characters held in Escaped_, cluster by cluster.
    void AddEscaped();
    // Bytes of the character that starts Bytes (at least the bytes there
    // when they cannot tell yet): a lead byte and its trail byte, an escaped
    // fallback character, or one byte.
    size_t CharacterLength(std::string_view Bytes) const;
    // Adds the one-byte characters from Bytes[I] on, up to a lead byte, an
    // escape or the end of a segment; returns where it stopped.
    size_t AddSingleBytes(std::string_view Bytes, size_t I);
    // Hands on the segment and starts the next one with the prefix.
    void EndSegment();

    struct TMeter;
    std::unique_ptr<TMeter> Meter_;
    int Limit_;
    int64_t FullUnits_ = -1; // the units that reach Limit_ (-1: measure whole)
    std::string Prefix_;
    int64_t PrefixUnits_;
    TOnSegment OnSegment_;
    std::string Segment_;
    int64_t SegmentUnits_ = 0;
    bool HasCharacter_ = false;
    int Escape_ = -1;  // the escape byte of fallback characters, if any
    std::string Held_; // the start of a character that the last part cut
    std::string Escaped_; // escaped characters one after the other, measured
                          // together as they are drawn
};

// Widths of texts summed character by character, exactly as TextWidth
// measures the whole text (for a font with a negative height).
class TWidthMeter {
public:
    explicit TWidthMeter(const TMeasureFont& Font);
    // The width units (1/1000 of the height) of one character.
    int64_t Units(std::string_view Character);
    // The width in points of a text whose characters' units sum to Units.
    int Width(int64_t Units) const;

private:
    TMeasureFont Font_;
    TMeasureFont UnitFont_;
    std::array<int, 256> ByteUnits_;
};

// Hands on the characters of text that arrives in parts, a two-byte
// character whole even when a part ends between its bytes.
class TCharacterFeeder {
public:
    explicit TCharacterFeeder(std::function<void(std::string_view)> OnCharacter);
    void Feed(std::string_view Bytes);
    // A lead byte left at the end goes on alone.
    void Finish();

private:
    std::function<void(std::string_view)> OnCharacter_;
    bool HeldLead_ = false;
    char Lead_ = 0;
};

// Cuts Line into segments no wider than MaxWidth less the width of "AA";
// appends them to Segments and returns its count. Segments after the first
// start with Prefix. A two-byte character is never split.
int WrapLine(std::string_view Line, TStringList& Segments, const TMeasureFont& Font, int MaxWidth,
             std::string_view Prefix);
