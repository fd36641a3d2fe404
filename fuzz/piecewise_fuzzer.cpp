// Differential fuzzer of the piecewise text path: the same bytes fed whole
// and in random pieces must give the same result in the decoder (text and
// loss count), the UTF-8 validator, the line splitter, the line counter and
// the wrapper. The first two bytes choose the encodings and seed the piece
// sizes; the rest is the text.
#include "convert/ReadText.h"
#include "convert/WrapLine.h"

#include <cstdlib>
#include <exception>
#include <random>
#include <string>
#include <vector>

namespace {

// Text cut into pieces of 1 to 16 bytes (now and then empty ones too).
std::vector<std::string_view> Pieces(std::string_view Text, unsigned Seed)
{
    std::minstd_rand Random(Seed + 1);
    std::vector<std::string_view> Result;
    while (!Text.empty()) {
        const size_t Size = std::min<size_t>(Random() % 17, Text.size());
        Result.push_back(Text.substr(0, Size));
        Text.remove_prefix(Size);
    }
    return Result;
}

void Require(bool Same)
{
    if (!Same)
        std::abort(); // the pieces gave another result than the whole
}

// The decoder's text and loss count, or its failure, for the pieces.
std::string Decoded(const std::vector<std::string_view>& Parts, TSourceEncoding Source,
                    TFontCharset Target)
{
    TTextDecoder Decoder(Source, Target);
    std::string Out;
    try {
        for (std::string_view Part : Parts)
            Decoder.Convert(Part, false, Out);
        Decoder.Convert({}, true, Out);
    } catch (const std::exception& Error) {
        return std::string("failed: ") + Error.what();
    }
    return Out + "/" + std::to_string(Decoder.LostCharacters()) + "/" +
           std::to_string(Decoder.InvalidSequences());
}

void Decoder(std::string_view Text, const std::vector<std::string_view>& Parts,
             TSourceEncoding Source, TFontCharset Target)
{
    Require(Decoded({Text}, Source, Target) == Decoded(Parts, Source, Target));
}

void Validator(std::string_view Text, const std::vector<std::string_view>& Parts)
{
    TUtf8Validator Whole, Piecewise;
    Whole.Feed(Text);
    for (std::string_view Part : Parts)
        Piecewise.Feed(Part);
    Require(Whole.IsUtf8Text() == Piecewise.IsUtf8Text() && Whole.Valid() == Piecewise.Valid()
            && Whole.Ended() == Piecewise.Ended());
}

// The lines as the splitter hands them on, each put together from its parts.
std::vector<std::string> Lines(const std::vector<std::string_view>& Parts, size_t MaxCarry)
{
    std::vector<std::string> Result(1);
    TLineSplitter Splitter(MaxCarry);
    const TLineSplitter::TOnLine OnLine = [&](std::string_view Part, bool Ends) {
        Result.back().append(Part);
        if (Ends)
            Result.emplace_back();
    };
    for (std::string_view Part : Parts)
        Splitter.Feed(Part, OnLine);
    Splitter.Finish(OnLine);
    return Result;
}

void Splitter(std::string_view Text, const std::vector<std::string_view>& Parts, size_t MaxCarry)
{
    Require(Lines({Text}, MaxCarry) == Lines(Parts, MaxCarry));
    TLineCounter Whole, Piecewise;
    Whole.Feed(Text);
    for (std::string_view Part : Parts)
        Piecewise.Feed(Part);
    Require(Whole.Count() == Piecewise.Count());
}

std::vector<std::string> Segments(const std::vector<std::string_view>& Parts, int Font, int Width)
{
    TMeasureFont Measure;
    AssignMeasureFont(Font, Measure);
    Measure.Height = -9;
    std::vector<std::string> Result;
    TLineWrapper Wrapper(Measure, Width, "  : ",
                         [&](std::string_view Segment) { Result.emplace_back(Segment); });
    for (std::string_view Part : Parts)
        Wrapper.Feed(Part);
    Wrapper.Finish();
    return Result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size < 2)
        return 0;
    const std::string_view Text(reinterpret_cast<const char*>(Data + 2), Size - 2);
    const std::vector<std::string_view> Parts = Pieces(Text, Data[1]);
    // The decoder's sources (CP932 is taken as it is, without one).
    const auto Source = static_cast<TSourceEncoding>(seUtf8 + Data[0] % 3);
    const auto Target = static_cast<TFontCharset>((Data[0] >> 2) % 2);
    Decoder(Text, Parts, Source, Target);
    Validator(Text, Parts);
    Splitter(Text, Parts, 1 + Data[1] % 64);
    // A line as the wrapper gets it: no line ends.
    std::string Line(Text);
    std::erase_if(Line, [](char C) { return C == '\r' || C == '\n'; });
    const int Font = (Data[0] >> 3) % 20;
    const int Width = 20 + Data[1] % 200;
    Require(Segments({Line}, Font, Width) == Segments(Pieces(Line, Data[1] + 7), Font, Width));
    return 0;
}
