// Counting global operator new/delete and the report at program end.
//
// What is counted: blocks the program's own code takes through any form of
// operator new and does not give back through operator delete, from the
// moment the process starts running code of its own until the very end.
//
// Start: a function in the executable's .preinit_array switches counting on.
// The dynamic loader runs it before the initialisers of every shared library
// (the C++ run time, Qt, ICU) and before the program's own static objects.
//
// End: the same function registers the report with __cxa_atexit without a
// shared-object handle. The loader's own finaliser (which runs the static
// destructors and fini functions of the executable and of every shared
// library) is registered later, when the C library starts main, so exit()
// runs it first and the report last: blocks that Qt and the other libraries
// give back in their finalisers are given back before the count is read.
//
// Only blocks that the program's own code takes while counting are counted
// (see CalledFromProgram), and each block remembers whether it was, so a
// block taken before the start or by a shared library for itself never
// changes the count, whoever gives it back. The C
// library's malloc is not replaced; only C++ allocations are counted.
// Under AddressSanitizer, which supplies its own operator new and leak
// checker, the counter compiles to nothing.
#include "diag/MemCheck.h"

#if defined(__SANITIZE_ADDRESS__)
#define QORVA_MEMCHECK_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QORVA_MEMCHECK_OFF 1
#endif
#endif

#ifdef QORVA_MEMCHECK_OFF

int32_t MemCheckCount()
{
    return 0;
}

#else

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include <unistd.h>

extern "C" int __cxa_atexit(void (*Function)(void*), void* Argument, void* Handle);

namespace {

std::atomic<int32_t> AllocationCount{0};
std::atomic<bool> Counting{false};

// The program's own code: the executable's text, where its own sources and
// the static libraries built into it lie (the linker marks both ends).
// Blocks that shared libraries (Qt, the C++ run time) take for themselves
// are theirs to give back; some never are (Qt's D-Bus thread data, at a
// moment that depends on thread timing), and they are not the program's
// leaks.
extern "C" char __executable_start[];
extern "C" char etext[];

bool CalledFromProgram(const void* caller)
{
    return caller >= static_cast<const void*>(__executable_start)
           && caller < static_cast<const void*>(etext);
}

// Every block carries a small header in front of it: the distance back to
// the start of what malloc gave, and whether the block was counted. So a
// block is uncounted exactly when it was counted, whichever thread frees it.
constexpr std::size_t kHeader = 16; // keeps malloc's 16-byte alignment

struct BlockHeader {
    uint32_t Offset;
    uint8_t Counted;
};

BlockHeader* HeaderOf(void* p)
{
    return reinterpret_cast<BlockHeader*>(static_cast<char*>(p) - sizeof(BlockHeader));
}

void* Mark(void* raw, std::size_t offset, const void* caller) noexcept
{
    if (!raw)
        return nullptr;
    void* p = static_cast<char*>(raw) + offset;
    const bool counted = Counting.load(std::memory_order_relaxed) && CalledFromProgram(caller);
    *HeaderOf(p) = BlockHeader{static_cast<uint32_t>(offset), static_cast<uint8_t>(counted)};
    if (counted)
        AllocationCount.fetch_add(1, std::memory_order_relaxed);
    return p;
}

// The decimal text of Value, written by hand: at exit the formatting
// facilities of the run time may already be gone. 0 gives an empty text.
size_t IntToDecimal(int32_t Value, char* Out, size_t Size)
{
    char digits[16];
    size_t n = 0;
    int64_t v = Value < 0 ? -static_cast<int64_t>(Value) : Value;
    while (v != 0 && n < sizeof digits) {
        digits[n++] = "0123456789"[v % 10];
        v /= 10;
    }
    size_t len = 0;
    if (Value < 0 && len < Size)
        Out[len++] = '-';
    while (n > 0 && len < Size)
        Out[len++] = digits[--n];
    return len;
}

void WriteAll(const char* p, size_t n)
{
    while (n > 0) {
        ssize_t w = ::write(STDERR_FILENO, p, n);
        if (w <= 0)
            return;
        p += w;
        n -= static_cast<size_t>(w);
    }
}

void ReportLeaks()
{
    Counting.store(false);
    int32_t count = AllocationCount.load();
    if (count <= 0)
        return;
    static const char caption[] = "メモリーリークエラー: ";
    static const char text[] = " 回メモリーを解放し忘れています\n";
    char line[160];
    size_t len = 0;
    std::memcpy(line, caption, sizeof caption - 1);
    len += sizeof caption - 1;
    len += IntToDecimal(count, line + len, 16);
    std::memcpy(line + len, text, sizeof text - 1);
    len += sizeof text - 1;
    WriteAll(line, len);
}

void ReportLeaksAtExit(void*)
{
    ReportLeaks();
}

void MemCheckStart(int, char**, char**)
{
    // No shared-object handle: no library's finaliser runs it early (an
    // atexit() of the executable would be run by the executable's own fini).
    __cxa_atexit(ReportLeaksAtExit, nullptr, nullptr);
    Counting.store(true);
}

__attribute__((section(".preinit_array"), used)) void (*const MemCheckPreInit)(int, char**,
                                                                               char**) =
    MemCheckStart;

void* AllocateOrNull(std::size_t size, const void* caller) noexcept
{
    return Mark(std::malloc(size + kHeader), kHeader, caller);
}

void* AllocateAlignedOrNull(std::size_t size, std::align_val_t align, const void* caller) noexcept
{
    std::size_t a = static_cast<std::size_t>(align);
    if (a < kHeader)
        a = kHeader;
    void* p = nullptr;
    if (posix_memalign(&p, a, size + a) != 0)
        return nullptr;
    return Mark(p, a, caller);
}

// The throwing forms: call the new-handler until it gives up, as the
// standard operator new does.
void* Allocate(std::size_t size, const void* caller)
{
    for (;;) {
        if (void* p = AllocateOrNull(size, caller))
            return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}

void* AllocateAligned(std::size_t size, std::align_val_t align, const void* caller)
{
    for (;;) {
        if (void* p = AllocateAlignedOrNull(size, align, caller))
            return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}

void Release(void* p) noexcept
{
    if (!p)
        return;
    const BlockHeader header = *HeaderOf(p);
    if (header.Counted)
        AllocationCount.fetch_sub(1, std::memory_order_relaxed);
    std::free(static_cast<char*>(p) - header.Offset);
}

} // namespace

int32_t MemCheckCount()
{
    return AllocationCount.load();
}

void* operator new(std::size_t size) { return Allocate(size, __builtin_return_address(0)); }
void* operator new[](std::size_t size) { return Allocate(size, __builtin_return_address(0)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return AllocateOrNull(size, __builtin_return_address(0));
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return AllocateOrNull(size, __builtin_return_address(0));
}
void* operator new(std::size_t size, std::align_val_t align)
{
    return AllocateAligned(size, align, __builtin_return_address(0));
}
void* operator new[](std::size_t size, std::align_val_t align)
{
    return AllocateAligned(size, align, __builtin_return_address(0));
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept
{
    return AllocateAlignedOrNull(size, align, __builtin_return_address(0));
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept
{
    return AllocateAlignedOrNull(size, align, __builtin_return_address(0));
}

void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { Release(p); }

#endif
