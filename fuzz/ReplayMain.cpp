// Runs a fuzzer's entry point over the files of a corpus without libFuzzer,
// so that the committed seed inputs are checked by every test run (and under
// the sanitizers of the sanitizer build).
//
//   <name>_replay FILE-OR-FOLDER...
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size);

namespace {

// The files named, folders replaced by their files in name order.
std::vector<std::filesystem::path> Inputs(int argc, char** argv)
{
    std::vector<std::filesystem::path> Files;
    for (int I = 1; I < argc; ++I) {
        const std::filesystem::path Path = argv[I];
        if (!std::filesystem::is_directory(Path)) {
            Files.push_back(Path);
            continue;
        }
        std::vector<std::filesystem::path> Entries;
        for (const auto& Entry : std::filesystem::directory_iterator(Path))
            if (Entry.is_regular_file())
                Entries.push_back(Entry.path());
        std::sort(Entries.begin(), Entries.end());
        Files.insert(Files.end(), Entries.begin(), Entries.end());
    }
    return Files;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::filesystem::path> Files = Inputs(argc, argv);
    if (Files.empty()) {
        std::fprintf(stderr, "no inputs to replay\n");
        return 2;
    }
    for (const std::filesystem::path& File : Files) {
        std::ifstream In(File, std::ios::binary);
        if (!In) {
            std::fprintf(stderr, "%s: cannot be read\n", File.c_str());
            return 1;
        }
        const std::string Bytes{std::istreambuf_iterator<char>(In), {}};
        // libFuzzer reserves every result but 0.
        if (LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(Bytes.data()), Bytes.size()) != 0) {
            std::fprintf(stderr, "%s: the fuzzer returned non-zero\n", File.c_str());
            return 1;
        }
    }
    std::printf("%zu inputs replayed\n", Files.size());
    return 0;
}
