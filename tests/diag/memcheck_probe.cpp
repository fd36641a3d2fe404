// Does what its argument says and exits normally, so that the leak counter
// linked into it reports (or stays silent) at exit.
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

extern int* LateBlock;

namespace {
// Blocks that are never freed are kept here, so that an optimising compiler
// cannot drop their allocation.
void* volatile Leaked[3];

// A static object of the program: its destructor frees what it holds before
// the counter reports.
std::vector<std::unique_ptr<std::string>> Held;
} // namespace

int main(int argc, char** argv)
{
    const char* what = argc > 1 ? argv[1] : "";
    // Every form of operator new and delete, all paired.
    {
        auto a = std::make_unique<std::string>(100, 'x');
        auto b = std::make_unique<int[]>(50);
        struct alignas(64) TAligned { char c[64]; };
        auto c = std::make_unique<TAligned>();
        delete[] new TAligned[3];
        int* d = new (std::nothrow) int(4);
        operator delete(d, std::nothrow);
        void* e = operator new(32, std::align_val_t(128), std::nothrow);
        operator delete(e, std::align_val_t(128), std::nothrow);
        void* f = operator new[](24);
        operator delete[](f, 24);
        std::map<int, std::string> m{{1, "one"}, {2, std::string(40, 't')}};
        std::thread([] { std::vector<int> v(1000); }).join();
    }
    Held.push_back(std::make_unique<std::string>(64, 'h'));

    if (std::strcmp(what, "leak1") == 0) {
        Leaked[0] = new int(1);
    } else if (std::strcmp(what, "leak3") == 0) {
        Leaked[0] = new int(1);
        Leaked[1] = new double(2.5);
        Leaked[2] = new char[7];
    } else if (std::strcmp(what, "late") == 0) {
        // Freed only by the shared library's finaliser.
        LateBlock = new int(3);
    }
    return 0;
}
