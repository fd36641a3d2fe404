// Reading files in pieces: every piece in order, and the same bytes again
// after a rewind, also when the whole file was taken in one piece.
#include "platform/FileSystem.h"

#include "support/TestFolder.h"

#include <gtest/gtest.h>

namespace {

// The pieces up to the end, joined with "|".
std::string Pieces(TFileReader& Reader)
{
    std::string Joined;
    for (std::string_view Piece = Reader.Next(); !Piece.empty(); Piece = Reader.Next())
        Joined.append(Joined.empty() ? "" : "|").append(Piece);
    return Joined;
}

TEST(FileReader, RewindGivesTheSameBytes)
{
    TTestFolder Folder;
    const struct {
        const char* Bytes;
        size_t PieceSize;
        const char* Expected;
    } Cases[] = {
        {"abcde", 1 << 20, "abcde"}, {"abcde", 5, "abcde"}, {"abcde", 2, "ab|cd|e"},
        {"abcde", 6, "abcde"},       {"", 1 << 20, ""},     {"x", 1, "x"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(std::string(Case.Bytes) + " " + std::to_string(Case.PieceSize));
        TFileReader Reader(Folder.Write("in.txt", Case.Bytes), Case.PieceSize);
        EXPECT_EQ(Pieces(Reader), Case.Expected);
        EXPECT_TRUE(Reader.Next().empty());
        // Every piece, the empty one at the end too, points somewhere:
        // decoders take no null source.
        Reader.Rewind();
        Pieces(Reader);
        EXPECT_NE(Reader.Next().data(), nullptr);
        for (int Again = 0; Again < 2; ++Again) {
            Reader.Rewind();
            EXPECT_EQ(Pieces(Reader), Case.Expected);
        }
        // A rewind in the middle starts again too.
        Reader.Rewind();
        Reader.Next();
        Reader.Rewind();
        EXPECT_EQ(Pieces(Reader), Case.Expected);
    }
}

} // namespace
