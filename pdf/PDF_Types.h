// What the parts of the PDF writer share: the object table, the drawing
// attributes, and the encoders of colours, strings and content streams.
#pragma once

#include "platform/Exceptions.h"
#include "platform/Streams.h"
#include "platform/TextMetrics.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// 32-bit colour: low byte red, then green, then blue (0 is black).
using TColor = uint32_t;

// Progress callback of a save: Min, Max, Position, Done. May be empty.
using TPDFProgressProc = std::function<void(int32_t, int32_t, int32_t, bool)>;

enum TPDFPenStyle : uint8_t { pdfSolid, pdfDot, pdfDash, pdfDashDot, pdfDashDotDot };
enum TPDFPenCapStyle : uint8_t { pcDefault, pcRound };
enum TPDFCompressionLevel : uint8_t { pdfNone, pdfFastest, pdfDefault, pdfMax };

// The twenty fonts of the library, in groups of four per family.
enum TPDFFontType : uint8_t {
    ftGothic, ftGothicBold, ftGothicItalic, ftGothicBoldItalic,
    ftMincho, ftMinchoBold, ftMinchoItalic, ftMinchoBoldItalic,
    ftCourier, ftCourierBold, ftCourierBoldOblique, ftCourierOblique,
    ftHelvetica, ftHelveticaBold, ftHelveticaBoldOblique, ftHelveticaOblique,
    ftTimesRoman, ftTimesBold, ftTimesItalic, ftTimesBoldItalic
};

// A short text keeps at most its first 255 bytes.
std::string ShortText(std::string_view s);

// Base class of the library's assignable objects.
class TPersistent {
public:
    virtual ~TPersistent() = default;
    virtual void Assign(const TPersistent* Source) { (void)Source; }
};

// The object table: hands out object numbers (Count) and records the byte
// offset of every object (Items[number - 1]). Items[Count] always exists.
class TPDFObjMemManager : public TPersistent {
public:
    TPDFObjMemManager(uint32_t InitialCount, uint32_t GrowBy);
    ~TPDFObjMemManager() override;
    TPDFObjMemManager(const TPDFObjMemManager&) = delete;
    TPDFObjMemManager& operator=(const TPDFObjMemManager&) = delete;

    // Grows the table by GrowBy entries once Count has reached Capacity.
    void CheckCapacity();
    uint32_t MemorySize() const { return Capacity * 4; }

    int32_t Count = 0;
    int32_t* Items = nullptr;
    uint32_t Capacity = 0;
    uint32_t GrowBy = 0;

private:
    void* Memory = nullptr;
};

// Writes one whole object under the next free number: records its offset,
// writes "n 0 obj\n", the body and "endobj\n", and takes the number.
void WritePDFObject(TStream& Stream, TPDFObjMemManager& Table, std::string_view Body);
// The same with a body that WriteBody writes onto Stream piece by piece.
void WritePDFObject(TStream& Stream, TPDFObjMemManager& Table,
                    const std::function<void(TStream&)>& WriteBody);

class TPDFPen : public TPersistent {
public:
    void Assign(const TPersistent* Source) override;
    TColor Color = 0;
    int32_t Size = 0;
    TPDFPenStyle Style = pdfSolid;
    TPDFPenCapStyle CapStyle = pcDefault;
};

class TPDFBrush : public TPersistent {
public:
    void Assign(const TPersistent* Source) override;
    TColor Color = 0;
    bool Transparent = true;
};

class TPDFFont : public TPersistent {
public:
    void Assign(const TPersistent* Source) override;
    TColor Color = 0;
    double Size = 12; // points, on a grid of half points
};

// Refuses an existing file that cannot be overwritten (EFCreateError).
void CheckOutputWritable(const std::string& FileName);
// "r g b" or "r g b op", each component as c/255 with at most two decimals.
std::string FormatPDFColor(uint8_t R, uint8_t G, uint8_t B, std::string_view Operator);
// The colour text of a TColor value.
std::string FormatPDFColor(TColor Color, std::string_view Operator);
std::string EscapePDFString(std::string_view S);
// Appends what EscapePDFString gives to Out.
void AppendEscapedPDFString(std::string& Out, std::string_view S);
bool IsSingleByteText(std::string_view S);
void SwapWideBytes(char16_t* P, int Count);
std::string ToUnicodeHex(std::string_view S);
// Appends every byte of Bytes as two upper-case hexadecimal digits.
void AppendHexBytes(std::string& Out, std::string_view Bytes);
// A text string of the document (information, outline): a literal string,
// control characters as octal escapes; UTF-16 in hexadecimal where the
// text holds a double-byte or an escaped character.
std::string EncodeTextString(std::string_view S);
// Appends the zlib (RFC 1950) form of the whole of Source to Dest: deflated
// by libdeflate at its level 1 (fastest), 6 (default) or 12 (max), under
// the header zlib writes for our level (78 9C for the default); pdfNone
// gives stored blocks. The same input and
// level give the same bytes on any thread.
void CompressStream(TMemoryStream& Source, TMemoryStream& Dest, TPDFCompressionLevel Level);
void CompressStream(std::string_view Source, TMemoryStream& Dest, TPDFCompressionLevel Level);
// The same bytes in a buffer of the calling thread, valid until its next
// compression; TrimThreadBuffer lets the buffer go when a large stream grew it.
std::string_view CompressToThreadBuffer(std::string_view Source, TPDFCompressionLevel Level);
void TrimThreadBuffer();
// The data of a zlib stream that CompressStream made.
std::string DecompressStream(std::string_view Source);
// Sets face name and character set of the measuring font for a PDF font.
void AssignMeasureFont(int FontType, TMeasureFont& Font);

// Locale-free decimal text of an integer.
std::string IntToStr(int64_t Value);
