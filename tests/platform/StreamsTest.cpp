// The block store that holds finished page contents: blocks in its memory
// buffer and in its file read back and copy out as they were appended.
#include "platform/Streams.h"

#include "platform/Exceptions.h"

#include "support/TestFolder.h"

#include <gtest/gtest.h>

namespace {

// A block whose bytes tell it from its neighbours.
std::string Block(size_t Number, size_t Size)
{
    std::string Bytes(Size, static_cast<char>('A' + Number % 26));
    Bytes.front() = Bytes.back() = static_cast<char>(Number);
    return Bytes;
}

TEST(BlockStore, BlocksReadBackFromBufferAndFile)
{
    TTestFolder Folder;
    std::unique_ptr<TBlockStore> Store = TBlockStore::CreateFile(Folder.Path());
    // Far more than the memory buffer holds, in small and large blocks, so
    // that early blocks are in the file and the latest in memory.
    std::vector<std::pair<int64_t, std::string>> Blocks;
    for (size_t N = 0; N < 26; ++N) {
        std::string Bytes = Block(N, N % 2 == 0 ? 3 << 20 : 1000 + N * 37);
        const int64_t Offset = Store->Append(Bytes);
        Blocks.emplace_back(Offset, std::move(Bytes));
    }
    TMemoryStream Copied;
    for (const auto& [Offset, Bytes] : Blocks) {
        std::string Read(Bytes.size(), '\0');
        Store->ReadAt(Offset, Read.data(), Read.size());
        ASSERT_EQ(Read, Bytes) << Offset;
        Store->CopyTo(Offset, static_cast<int64_t>(Bytes.size()), Copied);
    }
    std::string Expected;
    for (const auto& Entry : Blocks)
        Expected += Entry.second;
    EXPECT_TRUE(Copied.View() == Expected);
    EXPECT_THROW(Store->CopyTo(Blocks.back().first, 1 << 30, Copied), EInOutError);
}

} // namespace
