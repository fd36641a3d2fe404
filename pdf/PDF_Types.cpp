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
#include <zlib.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

int ZlibLevel(TPDFCompressionLevel Level)
{
    switch (Level) {
    case pdfNone: return 0;
    case pdfFastest: return 1;
    case pdfMax: return 9;
    default: return Z_DEFAULT_COMPRESSION;
    }
}

// The zlib format's checksum (Adler-32) of Data, continuing Adler: the same
// value as zlib's adler32, sixteen bytes at a time where SSE2 is there.
uint32_t Adler32(uint32_t Adler, const unsigned char* Data, size_t Size)
{
    constexpr uint32_t kBase = 65521;
    uint64_t S1 = Adler & 0xFFFF, S2 = Adler >> 16;
#if defined(__SSE2__)
    // A block of C chunks of 16 bytes b[k][i] adds to S2
    //   16C * S1 + 16 * sum_k (bytes of the chunks before k) + sum_k,i (16 - i) b[k][i];
    // blocks are short enough for 32-bit lanes.
    constexpr size_t kChunksPerBlock = 5536 / 16;
    const __m128i Zero = _mm_setzero_si128();
    const __m128i WeightsLow = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
    const __m128i WeightsHigh = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
    while (Size >= 16) {
        const size_t Chunks = std::min(Size / 16, kChunksPerBlock);
        __m128i Sum = Zero, Before = Zero, Weighted = Zero;
        for (size_t K = 0; K < Chunks; ++K, Data += 16) {
            const __m128i Bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Data));
            Before = _mm_add_epi32(Before, Sum);
            Sum = _mm_add_epi32(Sum, _mm_sad_epu8(Bytes, Zero));
            Weighted = _mm_add_epi32(Weighted, _mm_madd_epi16(_mm_unpacklo_epi8(Bytes, Zero), WeightsLow));
            Weighted = _mm_add_epi32(Weighted, _mm_madd_epi16(_mm_unpackhi_epi8(Bytes, Zero), WeightsHigh));
        }
        alignas(16) uint32_t Lanes[3][4];
        _mm_store_si128(reinterpret_cast<__m128i*>(Lanes[0]), Sum);
        _mm_store_si128(reinterpret_cast<__m128i*>(Lanes[1]), Before);
        _mm_store_si128(reinterpret_cast<__m128i*>(Lanes[2]), Weighted);
        uint64_t Totals[3] = {};
        for (int V = 0; V < 3; ++V)
            for (uint32_t Lane : Lanes[V])
                Totals[V] += Lane;
        S2 = (S2 + 16 * Chunks * S1 + 16 * Totals[1] + Totals[2]) % kBase;
        S1 = (S1 + Totals[0]) % kBase;
        Size -= Chunks * 16;
    }
#endif
    // The rest byte by byte, reduced before the sums could overflow.
    while (Size > 0) {
        const size_t Count = std::min<size_t>(Size, 5552);
        for (size_t I = 0; I < Count; ++I) {
            S1 += *Data++;
            S2 += S1;
        }
        S1 %= kBase;
        S2 %= kBase;
        Size -= Count;
    }
    return static_cast<uint32_t>(S2 << 16 | S1);
}

// Writes the two bytes that start a zlib stream of the default window and
// memory at Level (0 to 9), as deflate writes them; returns their count.
size_t WriteZlibHeader(unsigned char* Out, int Level)
{
    const unsigned Flags = Level < 2 ? 0 : Level < 6 ? 1 : Level == 6 ? 2 : 3;
    unsigned Header = (0x78u << 8) | (Flags << 6);
    Header += 31 - Header % 31;
    Out[0] = static_cast<unsigned char>(Header >> 8);
    Out[1] = static_cast<unsigned char>(Header & 0xFF);
    return 2;
}

// One deflate state, kept from page to page: a document compresses every
// page at the same level, and a fresh state costs some 300 KB of memory
// taken and given back each time. deflateReset makes it a new stream, so
// the bytes are those of a freshly initialised one.
class TDeflater {
public:
    ~TDeflater() { Release(); }

    z_stream* Begin(int level)
    {
        if (Ready && Level == level) {
            if (deflateReset(&Stream) == Z_OK)
                return &Stream;
            Release();
        }
        Release();
        Stream = z_stream{};
        // Raw deflate: the zlib header and checksum are written around it,
        // and the deflated bytes are those of deflateInit's stream.
        if (deflateInit2(&Stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            return nullptr;
        Ready = true;
        Level = level;
        return &Stream;
    }

    // After an error the state is given up, as zlib's own end would.
    void Release()
    {
        if (Ready)
            deflateEnd(&Stream);
        Ready = false;
    }

private:
    z_stream Stream{};
    bool Ready = false;
    int Level = 0;
};

thread_local TDeflater Deflater;

// Running out of memory is told as such, with the file being written, by
// whoever catches std::bad_alloc; anything else is a compression error.
[[noreturn]] void CompressionFailed(int Result)
{
    if (Result == Z_MEM_ERROR)
        throw std::bad_alloc();
    throw Exception(Tr("圧縮できません"));
}

} // namespace

void CompressStream(TMemoryStream& Source, TMemoryStream& Dest, TPDFCompressionLevel Level)
{
    CompressStream(Source.View(), Dest, Level);
}

void CompressStream(std::string_view Source, TMemoryStream& Dest, TPDFCompressionLevel Level)
{
    const int level = ZlibLevel(Level);
    z_stream* zs = Deflater.Begin(level);
    if (!zs)
        throw std::bad_alloc(); // zlib could not get its state

    try {
        constexpr size_t kOutSize = 65536;
        unsigned char out[kOutSize];
        zs->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Source.data()));
        zs->avail_in = static_cast<uInt>(Source.size());
        // The header takes the start of the first output buffer, as in a
        // zlib stream (stored blocks are cut by the room left).
        size_t headerSize = WriteZlibHeader(out, level == Z_DEFAULT_COMPRESSION ? 6 : level);

        // Deflate without flushing, writing every full output buffer.
        while (zs->avail_in > 0) {
            zs->next_out = out + headerSize;
            zs->avail_out = kOutSize - headerSize;
            if (const int rc = deflate(zs, Z_NO_FLUSH); rc < 0)
                CompressionFailed(rc);
            Dest.Write(out, kOutSize - zs->avail_out);
            headerSize = 0;
        }
        // Finish until zlib reports the end of the stream.
        for (;;) {
            zs->next_out = out + headerSize;
            zs->avail_out = kOutSize - headerSize;
            headerSize = 0;
            int rc = deflate(zs, Z_FINISH);
            if (rc < 0 && rc != Z_BUF_ERROR)
                CompressionFailed(rc);
            Dest.Write(out, kOutSize - zs->avail_out);
            if (rc == Z_STREAM_END)
                break;
        }
        // The checksum of the uncompressed bytes ends the stream, high byte first.
        const uint32_t Sum = Adler32(1, reinterpret_cast<const unsigned char*>(Source.data()), Source.size());
        const unsigned char Trailer[4] = {static_cast<unsigned char>(Sum >> 24), static_cast<unsigned char>(Sum >> 16),
                                          static_cast<unsigned char>(Sum >> 8), static_cast<unsigned char>(Sum)};
        Dest.Write(Trailer, 4);
    } catch (...) {
        Deflater.Release();
        throw;
    }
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
