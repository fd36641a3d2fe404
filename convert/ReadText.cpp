// Turning the bytes of an input file into the lines the conversion places:
// tab expansion, the zero-byte cut, line splitting and line numbers.
#include "convert/ReadText.h"

#include "convert/ConvertFiles.h"
#include "platform/CodePage.h"
#include "platform/EncodingDetection.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>

std::string_view TextBeforeZeroByte(std::string_view Raw)
{
    if (const void* Zero = std::memchr(Raw.data(), 0, Raw.size()))
        return Raw.substr(0, static_cast<size_t>(static_cast<const char*>(Zero) - Raw.data()));
    return Raw;
}

TFontCharset FontCharset(TPDFFontType FontType)
{
    return FontType <= ftMinchoBoldItalic ? fcCp932 : fcWindows1252;
}

namespace {

// Follows whether text that arrives in pieces is CP932: every byte a
// character, a lead byte followed by a trail byte.
class TCp932Check {
public:
    void Feed(std::string_view Piece)
    {
        for (const char Char : Piece) {
            const auto B = static_cast<unsigned char>(Char);
            if (AfterLead_) {
                AfterLead_ = false;
                Valid_ = Valid_ && B >= 0x40 && B <= 0xFC && B != 0x7F;
            } else if (IsLeadByte(B)) {
                AfterLead_ = true;
            } else {
                Valid_ = Valid_ && B != 0x80 && B != 0xA0 && B < 0xFD;
            }
        }
    }
    bool Valid() const { return Valid_ && !AfterLead_; }

private:
    bool Valid_ = true;
    bool AfterLead_ = false;
};

TTextDecoding DetectWithoutFallback(TFileReader& Reader, TTextEncoding Choice,
                                    TFontCharset Charset, int64_t* LineCount)
{
    TTextDecoding Decoding;
    Decoding.Charset = Charset;
    // Counts in a reading of its own when the detection reads nothing.
    const auto CountAlone = [&] {
        if (LineCount) {
            *LineCount = CountLines(Reader, Decoding);
            Reader.Rewind();
        }
        return Decoding;
    };
    if (Choice == teCp932)
        return CountAlone();
    // The first bytes, for a byte-order mark, however small the pieces are.
    std::string Start;
    std::string_view Piece;
    while (Start.size() < 3 && !(Piece = Reader.Next()).empty()) {
        const size_t Taken = std::min(Piece.size(), 3 - Start.size());
        Start.append(Piece.substr(0, Taken));
        Piece.remove_prefix(Taken);
    }
    const TDetectedEncoding Mark = DetectByteOrderMark(Start);
    if (Choice != teAuto || Mark.MarkLength > 0) {
        Decoding.Detected = DetectEncoding(Start, Choice);
        Reader.Rewind();
        return CountAlone();
    }
    // Read once, as far as the detector needs: valid UTF-8 may take the
    // whole file, but only one piece is held at a time. The lines are counted
    // in the same reading: every encoding detected here has the line ends of
    // its bytes, up to the first zero byte.
    TEncodingDetector Detector;
    TLineCounter Counter;
    TCp932Check Cp932;
    bool Ended = false; // a zero byte has ended the text
    const auto Take = [&](std::string_view Bytes) {
        Detector.Feed(Bytes);
        if (Charset != fcCp932)
            Cp932.Feed(TextBeforeZeroByte(Bytes));
        if (LineCount && !Ended) {
            const std::string_view Text = TextBeforeZeroByte(Bytes);
            Ended = Text.size() < Bytes.size();
            Counter.Feed(Text);
        }
    };
    const auto NeedsMore = [&] { return (LineCount && !Ended) || Detector.NeedsMore(); };
    Take(Start);
    Take(Piece);
    while (NeedsMore() && !(Piece = Reader.Next()).empty()) {
        CheckCancel();
        Take(Piece);
    }
    Decoding.Detected = Detector.Result();
    Decoding.KeepBytes = Decoding.Detected.Encoding == seCp932 && !Cp932.Valid();
    if (LineCount)
        *LineCount = Counter.Count();
    Reader.Rewind();
    return Decoding;
}

} // namespace

bool IsDecoded(const TTextDecoding& Decoding)
{
    return Decoding.Detected.Encoding != seCp932 || (Decoding.Charset != fcCp932 && !Decoding.KeepBytes);
}

TTextDecoding DetectFileEncoding(TFileReader& Reader, TTextEncoding Choice, TFontCharset Charset,
                                 int64_t* LineCount, TFallbackCheck* Fallback)
{
    TTextDecoding Decoding = DetectWithoutFallback(Reader, Choice, Charset, LineCount);
    if (IsDecoded(Decoding))
        Decoding.Fallback = Fallback;
    return Decoding;
}

std::unique_ptr<TFileReader> OpenTextFile(const std::string& Path, size_t PieceSize)
{
    if (Path == kStandardStream)
        return TFileReader::OnStandardInput(PieceSize);
    return std::make_unique<TFileReader>(Path, PieceSize);
}

std::string InputDisplayName(const std::string& Path)
{
    return Path == kStandardStream ? kStandardInputName : Path;
}

std::string RelativeInputPath(const std::string& File, const TStringList& Roots, std::string* Root)
{
    const std::string* Best = nullptr;
    for (const std::string& Candidate : Roots)
        if (File.size() > Candidate.size() && File.starts_with(Candidate) &&
            (!Best || Candidate.size() > Best->size()))
            Best = &Candidate;
    if (Root)
        *Root = Best ? *Best : std::string();
    return Best ? File.substr(Best->size()) : InputDisplayName(File);
}

void ExpandTabs(std::string_view Line, int TabWidth, std::string& Out)
{
    const size_t Width = TabWidth > 0 ? static_cast<size_t>(TabWidth) : 0;
    const size_t Tabs = static_cast<size_t>(std::count(Line.begin(), Line.end(), '\t'));
    Out.resize(Line.size() - Tabs + Tabs * Width);
    char* Dst = Out.data();
    const char* P = Line.data();
    const char* End = P + Line.size();
    // The runs between tabs are copied whole.
    while (P < End) {
        const char* Tab = static_cast<const char*>(std::memchr(P, '\t', static_cast<size_t>(End - P)));
        const size_t Run = static_cast<size_t>((Tab ? Tab : End) - P);
        std::memcpy(Dst, P, Run);
        Dst += Run;
        if (!Tab)
            break;
        std::memset(Dst, ' ', Width);
        Dst += Width;
        P = Tab + 1;
    }
}

namespace {

// The first CR or LF at or after P, or End. Both searches use memchr; the
// next LF is kept in NextLF until the walk passes it, so a text of CR line
// ends is not searched for LF again at every line.
const char* FindLineEnd(const char* P, const char* End, const char*& NextLF)
{
    if (NextLF < P) {
        NextLF = static_cast<const char*>(std::memchr(P, '\n', static_cast<size_t>(End - P)));
        if (!NextLF)
            NextLF = End;
    }
    const char* CR = static_cast<const char*>(std::memchr(P, '\r', static_cast<size_t>(NextLF - P)));
    return CR ? CR : NextLF;
}

} // namespace

void SplitLines(std::string_view Text, std::vector<std::string_view>& Lines)
{
    Lines.clear();
    const char* P = Text.data();
    const char* End = P + Text.size();
    const char* NextLF = nullptr;
    while (P < End) {
        const char* LineEnd = FindLineEnd(P, End, NextLF);
        Lines.emplace_back(P, static_cast<size_t>(LineEnd - P));
        if (LineEnd == End)
            break;
        // CR LF is one line end; CR alone, LF alone (and so LF CR) are each one.
        if (*LineEnd == '\r' && LineEnd + 1 < End && LineEnd[1] == '\n')
            P = LineEnd + 2;
        else
            P = LineEnd + 1;
    }
}

void TLineSplitter::Feed(std::string_view Piece, const TOnLine& OnLine)
{
    const char* P = Piece.data();
    const char* End = P + Piece.size();
    if (AfterCR_ && P < End) {
        AfterCR_ = false;
        if (*P == '\n')
            ++P;
    }
    const char* NextLF = nullptr;
    while (P < End) {
        const char* LineEnd = FindLineEnd(P, End, NextLF);
        if (LineEnd == End) {
            // No line end in the rest of the piece: keep it for the next one,
            // or hand over what the carry holds when it has grown too long.
            Carry_.append(P, static_cast<size_t>(End - P));
            InLine_ = true;
            if (Carry_.size() >= MaxCarry_) {
                OnLine(Carry_, false);
                Carry_.clear();
            }
            return;
        }
        if (Carry_.empty()) {
            OnLine(std::string_view(P, static_cast<size_t>(LineEnd - P)), true);
        } else {
            Carry_.append(P, static_cast<size_t>(LineEnd - P));
            OnLine(Carry_, true);
            Carry_.clear();
        }
        InLine_ = false;
        // CR LF is one line end, also when the LF starts the next piece.
        P = LineEnd + 1;
        if (*LineEnd == '\r') {
            if (P == End)
                AfterCR_ = true;
            else if (*P == '\n')
                ++P;
        }
    }
}

void TLineSplitter::Finish(const TOnLine& OnLine)
{
    if (InLine_)
        OnLine(Carry_, true);
    Carry_.clear();
    InLine_ = false;
    AfterCR_ = false;
}

void ReadTextPieces(TFileReader& Reader, const TTextDecoding& Decoding,
                    const std::function<bool(std::string_view)>& OnPiece, TTextLoss* Loss)
{
    const TSourceEncoding Source = Decoding.Detected.Encoding;
    size_t Mark = Decoding.Detected.MarkLength;
    std::optional<TTextDecoder> Decoder;
    std::string Decoded;
    if (IsDecoded(Decoding))
        Decoder.emplace(Source, Decoding.Charset, Decoding.Fallback);
    for (;;) {
        CheckCancel();
        std::string_view Piece = Reader.Next();
        const bool Last = Piece.empty();
        const size_t Skipped = std::min(Mark, Piece.size());
        Piece.remove_prefix(Skipped);
        Mark -= Skipped;
        // In CP932 and UTF-8 a zero byte is the zero character; in UTF-16 it
        // is found once decoded.
        const std::string_view Raw = Source == seCp932 || Source == seUtf8 ? TextBeforeZeroByte(Piece) : Piece;
        bool Ended = Raw.size() < Piece.size();
        std::string_view Text = Raw;
        if (Decoder) {
            Decoded.clear();
            Decoder->Convert(Raw, Last || Ended, Decoded);
            Text = TextBeforeZeroByte(Decoded);
            Ended = Ended || Text.size() < Decoded.size();
            if (Loss)
                *Loss = {Decoder->LostCharacters(), Decoder->InvalidSequences(), Decoder->LostFontPackages()};
        } else if (Last) {
            return;
        }
        if ((!Text.empty() && !OnPiece(Text)) || Last || Ended)
            return;
    }
}

void TLineCounter::Feed(std::string_view Piece)
{
    if (Piece.empty())
        return;
    // Every CR and every LF ends a line, except the LF of a CR LF pair.
    LineEnds_ += std::count(Piece.begin(), Piece.end(), '\n');
    if (Last_ == '\r' && Piece.front() == '\n')
        --LineEnds_;
    const char* P = Piece.data();
    const char* End = P + Piece.size();
    while ((P = static_cast<const char*>(std::memchr(P, '\r', static_cast<size_t>(End - P))))) {
        ++LineEnds_;
        if (++P < End && *P == '\n')
            --LineEnds_;
    }
    Last_ = Piece.back();
}

int64_t TLineCounter::Count() const
{
    // Text after the last line end forms a last line.
    return LineEnds_ + (Last_ != '\n' && Last_ != '\r');
}

int64_t CountLines(TFileReader& Reader, const TTextDecoding& Decoding)
{
    TLineCounter Counter;
    ReadTextPieces(Reader, Decoding, [&](std::string_view Piece) {
        Counter.Feed(Piece);
        return true;
    });
    return Counter.Count();
}

int DecimalDigits(int64_t Count)
{
    int Digits = 1;
    while (Count >= 10) {
        Count /= 10;
        ++Digits;
    }
    return Digits;
}

void FormatNumberedLine(int64_t Number, int Digits, std::string_view Line, std::string& Out)
{
    char Buffer[24];
    const auto Result = std::to_chars(Buffer, Buffer + sizeof Buffer, Number);
    const size_t Length = static_cast<size_t>(Result.ptr - Buffer);
    Out.clear();
    if (Length < static_cast<size_t>(Digits))
        Out.append(static_cast<size_t>(Digits) - Length, '0');
    Out.append(Buffer, Length);
    Out.append(": ");
    Out.append(Line);
}
