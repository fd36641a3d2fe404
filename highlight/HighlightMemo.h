// Faster highlighting with the same result: source-highlight looks for the
// first match of every rule of a state from the current position, and again
// for every rule after each piece it formats, so that each regular
// expression searches the rest of a line once per token. The rules of a
// language definition are wrapped so that each remembers its last search
// on the line and answers a later search of the same line from it, where
// that search cannot find anything else.
#pragma once

#include <srchilite/highlightstate.h>

#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

// Wraps the rules of every state reachable from Main (once; rules that are
// already wrapped are left as they are) and returns those states. A rule
// that looks behind its start or is completed from an earlier match is
// wrapped only to count its searches against the line's budget.
std::vector<const srchilite::HighlightState*> RememberMatches(
    const srchilite::HighlightStatePtr& Main);

// Tells the wrapped rules that the next search is on a new line: what they
// remember of the last one no longer holds. Called before each line is
// highlighted, on the thread that highlights it; given the line, a rule
// whose matches all begin with bytes the line lacks does not search it.
void ForgetMatches();
void ForgetMatches(std::string_view Line);

// The processor time (ns) that highlighting one line of Length bytes may
// take: some rules search the rest of the line again after each token,
// which on a long line of short tokens grows with the square of its length
// (seconds for 4 KiB of Erlang). An ordinary line takes about 0.1 us a
// byte, well below this; a line past it is printed plain and the next line
// starts in the state this one started in. So a megabyte of the worst
// lines takes some seconds, whatever their length. StartLineBudget (after
// ForgetMatches, which ends the last line's) starts a line's budget; while
// the line is highlighted, a cancel request ends it too (EAbort). The clock
// is only read once a line has made kFreeSearches searches, and the budget
// has a floor of a millisecond: an ordinary line never comes near either,
// so what once-only work (the first searches of a highlighter, a loaded
// machine's cold caches) costs never turns its line plain.
constexpr int64_t LineTimeBudget(size_t Length)
{
    return 1000000 + 3000 * static_cast<int64_t>(Length);
}
constexpr unsigned kFreeSearches = 64;

void StartLineBudget(size_t Length);

struct TLineBudgetSpent : std::runtime_error {
    TLineBudgetSpent() : std::runtime_error("the line's highlighting budget is spent") {}
};
