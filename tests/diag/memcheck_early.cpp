// A shared library that takes a block when it is initialised (before main)
// and gives it back, with one the program hands it, when it is finalised
// (after the program's own static destructors): as Qt does with its caches.
int* EarlyBlock = nullptr;
int* LateBlock = nullptr;

namespace {
struct TEarly {
    TEarly() { EarlyBlock = new int(1); }
    ~TEarly()
    {
        delete EarlyBlock;
        delete LateBlock;
    }
} Early;
} // namespace
