// Cutting a line at its last break opportunity before the margin, or cutting
// it off with a mark.
#pragma once

#include "convert/WrapLine.h"
#include "platform/TextEncoding.h"

// Cuts a line into segments no wider than MaxWidth at the last break
// opportunity before the margin, as ICU's line breaker finds them (Japanese
// rules included: no 。 or 」 starts a segment). Blanks may hang past the
// margin and are not drawn; a word wider than the whole width is cut at the
// character. Segments after the first start with Prefix, and the first
// Prefix.size() bytes (the line number) are never a segment of their own.
class TWordWrapper : public TLineBreaker {
public:
    TWordWrapper(const TMeasureFont& Font, int MaxWidth, std::string_view Prefix,
                 TFontCharset Charset, TOnSegment OnSegment);
    void Feed(std::string_view Bytes) override;
    void Finish() override;

private:
    void Add(std::string_view Character);
    void Break();

    struct TCharacter {
        size_t End;    // byte offset after it in Buffer_
        int64_t Units; // units of Buffer_ up to its end
    };
    TWidthMeter Meter_;
    int MaxWidth_;
    std::string Prefix_;
    int64_t PrefixUnits_ = 0;
    TFontCharset Charset_;
    TOnSegment OnSegment_;
    TCharacterFeeder Feeder_;
    std::string Buffer_; // the segment under way: at most one segment and a character
    std::vector<TCharacter> Characters_;
    bool SkipBlanks_ = false; // after a break, until the next character
};

// Keeps what fits of a line with Marker after it, and drops the rest.
class TCutWrapper : public TLineBreaker {
public:
    TCutWrapper(const TMeasureFont& Font, int MaxWidth, std::string Marker, TOnSegment OnSegment);
    void Feed(std::string_view Bytes) override;
    void Finish() override;

private:
    void Add(std::string_view Character);

    TWidthMeter Meter_;
    std::string Marker_;
    int Limit_ = 0;
    TOnSegment OnSegment_;
    TCharacterFeeder Feeder_;
    std::string Segment_;
    int64_t Units_ = 0;
    bool Cut_ = false;
};
