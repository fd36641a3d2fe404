// A shared library whose start-up code takes a block before the program's
// own code (and so the leak counter) starts; the probe frees it later.
int* EarlyBlock = nullptr;
int* LateBlock = nullptr;

namespace {
struct TEarly {
    TEarly() { EarlyBlock = new int(1); }
    // Runs after the executable's exit handlers: a block freed here falls
    // outside the counted span.
    ~TEarly() { delete LateBlock; }
} Early;
} // namespace
