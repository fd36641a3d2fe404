#include "pdf/PDF_Types.h"
#include "platform/Messages.h"

#include "platform/CodePage.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>
#include <array>
#include <libdeflate.h>
#include <zlib.h>

std::string ShortText(std::string_view s)
{
    return std::string(s.substr(0, 255));
}

std::string IntToStr(int64_t Value)
{
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, Value);
    (void)ec;
    return std::string(buf, end);
}

// ---------------------------------------------------------------------------
// Object table

TPDFObjMemManager::TPDFObjMemManager(uint32_t InitialCount, uint32_t GrowBy_)
{
    if (InitialCount == 0 || GrowBy_ == 0)
        throw EInvalidOperation(Tr("初期サイズは0にはできません。"));
    Memory = std::malloc(static_cast<size_t>(InitialCount) * 4);
    if (!Memory)
        throw EOutOfMemory(Tr(kOutOfMemoryText));
    Capacity = InitialCount;
    GrowBy = GrowBy_;
    Items = static_cast<int32_t*>(Memory);
}

TPDFObjMemManager::~TPDFObjMemManager()
{
    std::free(Memory);
}

void TPDFObjMemManager::CheckCapacity()
{
    if (static_cast<uint32_t>(Count) < Capacity)
        return;
    uint64_t grown = static_cast<uint64_t>(Capacity) + GrowBy;
    void* block = grown <= UINT32_MAX ? std::realloc(Memory, grown * 4) : nullptr;
    if (!block)
        throw EOutOfMemory(Tr(kOutOfMemoryText));
    Memory = block;
    Capacity = static_cast<uint32_t>(grown);
    Items = static_cast<int32_t*>(Memory);
}

void WritePDFObject(TStream& Stream, TPDFObjMemManager& Table, std::string_view Body)
{
    WritePDFObject(Stream, Table, [Body](TStream& Out) { Out.WriteText(Body); });
}

void WritePDFObject(TStream& Stream, TPDFObjMemManager& Table,
                    const std::function<void(TStream&)>& WriteBody)
{
    Table.Items[Table.Count] = static_cast<int32_t>(Stream.Position());
    std::string head = IntToStr(Table.Count + 1);
    head += " 0 obj\n";
    Stream.WriteText(head);
    WriteBody(Stream);
    Stream.WriteText("endobj\n");
    ++Table.Count;
    Table.CheckCapacity();
}

// ---------------------------------------------------------------------------
// Drawing attributes

void TPDFPen::Assign(const TPersistent* Source)
{
    if (auto* pen = dynamic_cast<const TPDFPen*>(Source)) {
        Color = pen->Color;
        Size = pen->Size;
        Style = pen->Style;
        CapStyle = pen->CapStyle;
    }
}

void TPDFBrush::Assign(const TPersistent* Source)
{
    if (auto* brush = dynamic_cast<const TPDFBrush*>(Source)) {
        Color = brush->Color;
        Transparent = brush->Transparent;
    }
}

void TPDFFont::Assign(const TPersistent* Source)
{
    if (auto* font = dynamic_cast<const TPDFFont*>(Source)) {
        Color = font->Color;
        Size = font->Size;
    }
}

// ---------------------------------------------------------------------------
// Output check

void CheckOutputWritable(const std::string& FileName)
{
    if (!FileExists(FileName))
        return;
    if (IsReadOnlyFile(FileName))
        throw EFCreateError(Tr("%1\n指定されたファイルは読み込み専用です。上書き出来ません。", FileName));
    if (IsLockedByOther(FileName))
        throw EFCreateError(
            Tr("%1\n指定されたファイルは他のプロセスによって上書きが禁止されています。", FileName));
}

// ---------------------------------------------------------------------------
// Colours

namespace {

// RGB of the system colours (index = low byte of a system colour value).
constexpr uint32_t kSystemColors[] = {
    0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x0078D7, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xFFFFE1, 0x000000, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x3399FF, 0xF0F0F0,
};

// One component as a fraction of 255 with at most two decimals.
std::string FormatComponent(uint8_t c)
{
    int hundredths = (c * 200 + 255) / 510; // nearest hundredth of c/255
    char text[5] = {static_cast<char>('0' + hundredths / 100), '.',
                    static_cast<char>('0' + hundredths / 10 % 10),
                    static_cast<char>('0' + hundredths % 10), 0};
    std::string s(text, 4);
    if (s[3] == '0') {
        s.erase(3);
        if (s[2] == '0')
            s.erase(1);
    }
    return s;
}

} // namespace

std::string FormatPDFColor(uint8_t R, uint8_t G, uint8_t B, std::string_view Operator)
{
    std::string s = FormatComponent(R);
    s += ' ';
    s += FormatComponent(G);
    s += ' ';
    s += FormatComponent(B);
    if (!Operator.empty()) {
        s += ' ';
        s += Operator;
    }
    return s;
}

std::string FormatPDFColor(TColor Color, std::string_view Operator)
{
    if (Color & 0x80000000u) {
        uint32_t index = Color & 0xFF;
        uint32_t rgb = index < std::size(kSystemColors) ? kSystemColors[index] : 0;
        return FormatPDFColor(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF, Operator);
    }
    return FormatPDFColor(Color & 0xFF, Color >> 8 & 0xFF, Color >> 16 & 0xFF, Operator);
}

// ---------------------------------------------------------------------------
// Strings

namespace {

// True when one of the eight bytes of Word is a backslash or a parenthesis.
bool HasSpecialByte(uint64_t Word)
{
    constexpr uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
    auto hasZeroByte = [](uint64_t v) { return ((v - kOnes) & ~v & kHighs) != 0; };
    // "(" 0x28 and ")" 0x29 differ only in the lowest bit.
    return hasZeroByte((Word ^ 0x2828282828282828u) & 0xFEFEFEFEFEFEFEFEu)
           || hasZeroByte(Word ^ 0x5C5C5C5C5C5C5C5Cu);
}

} // namespace

void AppendEscapedPDFString(std::string& Out, std::string_view S)
{
    // Runs without a special byte are appended whole; eight bytes at a time
    // are passed over while none of them is special.
    size_t start = 0;
    size_t at = 0;
    while (at < S.size()) {
        uint64_t word;
        if (at + 8 <= S.size() && (std::memcpy(&word, S.data() + at, 8), !HasSpecialByte(word))) {
            at += 8;
            continue;
        }
        const size_t stop = std::min(at + 8, S.size());
        for (; at < stop; ++at) {
            const char c = S[at];
            if (c == '\\' || c == '(' || c == ')') {
                Out.append(S.data() + start, at - start);
                Out += '\\';
                start = at;
            }
        }
    }
    Out.append(S.data() + start, S.size() - start);
}

std::string EscapePDFString(std::string_view S)
{
    std::string out;
    out.reserve(S.size() + 8);
    AppendEscapedPDFString(out, S);
    return out;
}

bool IsSingleByteText(std::string_view S)
{
    // Every byte but the last is looked at; the first lead byte found starts a
    // double-byte character (a trail byte is always reached through its lead).
    if (S.size() < 2 || IsAsciiText(S.substr(0, S.size() - 1)))
        return true;
    for (size_t i = 0; i + 1 < S.size(); ++i)
        if (IsLeadByte(static_cast<unsigned char>(S[i])))
            return false;
    return true;
}

void SwapWideBytes(char16_t* P, int Count)
{
    for (int i = 0; i < Count; ++i)
        P[i] = static_cast<char16_t>((P[i] >> 8) | (P[i] << 8));
}

std::string ToUnicodeHex(std::string_view S)
{
    std::u16string wide = Utf16FromAnsi(S);
    size_t end = wide.find(u'\0');
    if (end != std::u16string::npos)
        wide.resize(end);
    SwapWideBytes(wide.data(), static_cast<int>(wide.size()));
    std::string out = "FEFF";
    AppendHexBytes(out, std::string_view(reinterpret_cast<const char*>(wide.data()),
                                         wide.size() * sizeof(char16_t)));
    return out;
}

void AppendHexBytes(std::string& Out, std::string_view Bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    for (unsigned char b : Bytes) {
        Out += digits[b >> 4];
        Out += digits[b & 15];
    }
}

std::string EncodeTextString(std::string_view S)
{
    // Text with an escaped character (any script) is written as UTF-16 too.
    if (IsSingleByteText(S) && S.find(static_cast<char>(kAnsiEscape)) == std::string_view::npos) {
        // A control character goes in as an octal escape: raw, a reader
        // would take a CR for a line end, and the file would carry it as is.
        std::string Out = "(";
        for (const char C : EscapePDFString(S)) {
            const auto B = static_cast<unsigned char>(C);
            if (B >= 0x20 && B != 0x7F) {
                Out += C;
                continue;
            }
            Out += '\\';
            Out += static_cast<char>('0' + (B >> 6));
            Out += static_cast<char>('0' + (B >> 3 & 7));
            Out += static_cast<char>('0' + (B & 7));
        }
        return Out + ")";
    }
    return "<" + ToUnicodeHex(S) + ">";
}

// ---------------------------------------------------------------------------
// Compression

namespace {

// libdeflate's level for each of ours: zlib's own for the fastest and the
// default, so that the zlib header is the one zlib writes (78 9C for the
// default); 12, libdeflate's smallest, for max (the header says "maximum"
// as zlib's level 9 does). At the default level libdeflate's page contents
// are smaller than zlib's for logs and Japanese text alike; its level 5,
// faster still, made Japanese pages about 2 % larger than zlib's.
int DeflateLevel(TPDFCompressionLevel Level)
{
    switch (Level) {
    case pdfNone: return 0;
    case pdfFastest: return 1;
    case pdfMax: return 12;
    default: return 6;
    }
}

// One compressor per thread and level, kept from page to page: a document
// compresses every page at the same level, and a compressor's state (some
// hundreds of kilobytes) is costly to make. The bytes depend only on the
// input and the level, never on what the compressor did before.
class TDeflater {
public:
    TDeflater() = default;
    TDeflater(const TDeflater&) = delete;
    TDeflater& operator=(const TDeflater&) = delete;
    ~TDeflater()
    {
        for (libdeflate_compressor* Compressor : Compressors)
            libdeflate_free_compressor(Compressor);
    }

    // The zlib stream (RFC 1950) of Source at Level, in a buffer of this
    // thread that the next call reuses.
    std::string_view Compress(std::string_view Source, TPDFCompressionLevel Ours)
    {
        const int Level = DeflateLevel(Ours);
        libdeflate_compressor*& Compressor = Compressors[static_cast<size_t>(Level)];
        if (!Compressor) {
            Compressor = libdeflate_alloc_compressor(Level);
            if (!Compressor)
                throw std::bad_alloc(); // no memory for its state
        }
        const size_t Bound = libdeflate_zlib_compress_bound(Compressor, Source.size());
        if (Buffer.size() < Bound)
            Buffer.resize(Bound);
        const size_t Size = libdeflate_zlib_compress(Compressor, Source.data(), Source.size(),
                                                     Buffer.data(), Buffer.size());
        if (Size == 0) // cannot happen with a buffer of the bound's size
            throw Exception(Tr("圧縮できません"));
        return {Buffer.data(), Size};
    }

    // Lets a buffer grown for a large stream go once its bytes are copied.
    void Trim()
    {
        if (Buffer.capacity() > kKeptBuffer)
            std::vector<char>().swap(Buffer);
    }

private:
    static constexpr size_t kKeptBuffer = 1 << 20;
    std::array<libdeflate_compressor*, 13> Compressors{}; // by level, 0 to 12
    std::vector<char> Buffer;
};

thread_local TDeflater Deflater;

} // namespace

void CompressStream(TMemoryStream& Source, TMemoryStream& Dest, TPDFCompressionLevel Level)
{
    CompressStream(Source.View(), Dest, Level);
}

void CompressStream(std::string_view Source, TMemoryStream& Dest, TPDFCompressionLevel Level)
{
    const std::string_view Packed = Deflater.Compress(Source, Level);
    Dest.Write(Packed.data(), Packed.size());
    Deflater.Trim();
}

std::string_view CompressToThreadBuffer(std::string_view Source, TPDFCompressionLevel Level)
{
    return Deflater.Compress(Source, Level);
}

void TrimThreadBuffer()
{
    Deflater.Trim();
}

std::string DecompressStream(std::string_view Source)
{
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        throw Exception(Tr("展開できません"));
    std::string out;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Source.data()));
    zs.avail_in = static_cast<uInt>(Source.size());
    int rc = Z_OK;
    while (rc == Z_OK) {
        const size_t done = out.size();
        out.resize(done + std::max<size_t>(Source.size() * 4, 65536));
        zs.next_out = reinterpret_cast<Bytef*>(out.data() + done);
        zs.avail_out = static_cast<uInt>(out.size() - done);
        rc = inflate(&zs, Z_NO_FLUSH);
        out.resize(out.size() - zs.avail_out);
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END)
        throw Exception(Tr("展開できません"));
    return out;
}

// ---------------------------------------------------------------------------
// Measuring font

void AssignMeasureFont(int FontType, TMeasureFont& Font)
{
    static const char* const faces[] = {"ＭＳ ゴシック", "ＭＳ 明朝", "Courier New", "Arial",
                                        "Times New Roman"};
    if (FontType < 0 || FontType > 19)
        return;
    int family = FontType / 4;
    Font.Charset = family < 2 ? 128 : 0;
    Font.Name = faces[family];
}
