// Allocation leak counter. Linking diag/MemCheck.cpp into an executable puts
// counting global operator new/delete in front of the C library's allocator;
// when the program ends, a block allocated by the program and never freed is
// reported as one line on stderr:
//
//   メモリーリークエラー: 3 回メモリーを解放し忘れています
//
// The unit has no interface of its own. MemCheckCount() is there for tests
// and for a program that wants to look at the count while it runs.
#pragma once

#include <cstdint>

// Blocks handed out and not yet freed since counting started. Always 0 in a
// build without the counter (sanitizer builds).
int32_t MemCheckCount();
