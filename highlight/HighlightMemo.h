// Faster highlighting with the same result: source-highlight looks for the
// first match of every rule of a state from the current position, and again
// for every rule after each piece it formats, so that each regular
// expression searches the rest of a line once per token. The rules of a
// language definition are wrapped so that each remembers its last search
// on the line and answers a later search of the same line from it, where
// that search cannot find anything else.
#pragma once

#include <srchilite/highlightstate.h>

#include <string_view>
#include <vector>

// Wraps the rules of every state reachable from Main (once; rules that are
// already wrapped are left as they are) and returns those states.
std::vector<const srchilite::HighlightState*> RememberMatches(
    const srchilite::HighlightStatePtr& Main);

// Tells the wrapped rules that the next search is on a new line: what they
// remember of the last one no longer holds. Called before each line is
// highlighted, on the thread that highlights it; given the line, a rule
// whose matches all begin with bytes the line lacks does not search it.
void ForgetMatches();
void ForgetMatches(std::string_view Line);
